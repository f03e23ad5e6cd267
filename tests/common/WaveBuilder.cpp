/*
 * Assembles wave images byte by byte in little-endian order. Samples and Fmt make chunk bodies,
 * Chunk adds id and size, and Riff wraps the joined chunks; File runs that whole path. Sizes and
 * format fields can be given freely, so a test can also build an image that contradicts itself.
 */
#include "WaveBuilder.h"

#include <cstring>

namespace wave {

namespace {

void Put16(QByteArray& out, int v) {
    // Masking also handles negative levels: -2 becomes FE FF.
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void Put32(QByteArray& out, qint64 v) {
    Put16(out, int(v & 0xFFFF));
    Put16(out, int((v >> 16) & 0xFFFF));
}

int BytesOf(platform::WaveSampleFormat format) {
    platform::WaveFile w;
    w.format = format;
    return w.bytesPerSample();
}

} // namespace

QByteArray Chunk(const char* id, const QByteArray& body, qint64 sizeField) {
    QByteArray out(id, 4);
    // The size leaves out the pad byte: a 3-byte body gets size 3 and takes 12 bytes with its
    // header. Any negative sizeField means the real size.
    Put32(out, sizeField < 0 ? body.size() : sizeField);
    out += body;
    if (body.size() % 2)
        out.append('\0');
    return out;
}

QByteArray Riff(const QByteArray& chunks) {
    QByteArray out("RIFF");
    // Counts "WAVE" and the chunks, but not the 8 bytes before them.
    Put32(out, 4 + chunks.size());
    out += "WAVE";
    out += chunks;
    return out;
}

QByteArray Fmt(int tag, int channels, int rate, int bits, int blockAlign) {
    if (blockAlign < 0)
        blockAlign = channels * ((bits + 7) / 8);
    QByteArray out;
    Put16(out, tag);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, qint64(rate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, bits);
    return out;
}

QByteArray FmtExtensible(int subTag, int channels, int rate, int bits, int validBits, int cbSize) {
    QByteArray out = Fmt(0xFFFE, channels, rate, bits);
    // cbSize counts the bytes after itself, 2 + 4 + 4 + 12 = 22 here; another value changes only
    // the field, not the length.
    Put16(out, cbSize);
    Put16(out, validBits);
    Put32(out, channels == 2 ? 3 : 4); // channel mask
    Put32(out, subTag);
    out += QByteArray::fromHex("000010008000"
                               "00aa00389b71");
    return out;
}

QByteArray Samples(platform::WaveSampleFormat format, int channels,
                   const QList<Segment>& segments) {
    using platform::WaveSampleFormat;
    QByteArray out;
    for (const Segment& s : segments) {
        QByteArray sample;
        switch (format) {
        case WaveSampleFormat::U8:
            // Unsigned samples have their middle at 128: -32768 gives 0 and 32767 gives 255.
            sample.append(char(128 + s.level / 256));
            break;
        case WaveSampleFormat::S16:
            Put16(sample, s.level);
            break;
        case WaveSampleFormat::S24:
            // The level fills the upper bytes and the lower ones stay zero, which keeps the
            // loudness equal across formats.
            sample.append('\0');
            Put16(sample, s.level);
            break;
        case WaveSampleFormat::S32:
            Put16(sample, 0);
            Put16(sample, s.level);
            break;
        case WaveSampleFormat::F32: {
            // Maps -32768 to -1.0 and 16384 to 0.5.
            const float f = float(s.level) / 32768.0f;
            quint32 bits;
            std::memcpy(&bits, &f, 4);
            Put32(sample, bits);
            break;
        }
        }
        Q_ASSERT(sample.size() == BytesOf(format));
        const QByteArray frame = sample.repeated(channels);
        out += frame.repeated(s.frames);
    }
    return out;
}

QByteArray File(platform::WaveSampleFormat format, int channels, int rate,
                const QList<Segment>& segments) {
    const bool isFloat = format == platform::WaveSampleFormat::F32;
    return Riff(Chunk("fmt ", Fmt(isFloat ? 3 : 1, channels, rate, BytesOf(format) * 8)) +
                Chunk("data", Samples(format, channels, segments)));
}

} // namespace wave

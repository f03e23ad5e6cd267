/*
 * Turns a RIFF/WAVE file into a sample format, channel count, rate and a block of whole sample
 * frames. ReadWaveFile loads a regular file into memory and passes it to ParseWave, which first
 * walks the chunks to find the format and the data, then has ParseFormat check the format, and
 * only then cuts the data to whole frames. The outcome is reported through a status in the result,
 * and the other fields are meant for use only when that status is Ok.
 */
#include "formats/WaveFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr quint16 kTagPcm = 0x0001;
constexpr quint16 kTagFloat = 0x0003;
constexpr quint16 kTagExtensible = 0xFFFE;
// The sub-format GUIDs of WAVE_FORMAT_EXTENSIBLE are the format tag followed by these bytes.
constexpr char kGuidTail[12] = {'\x00', '\x00', '\x10', '\x00', '\x80', '\x00',
                                '\x00', '\xAA', '\x00', '\x38', '\x9B', '\x71'};

quint16 U16(const char* p) {
    // The casts to quint8 matter because char may be signed, and a byte such as 0xFF would
    // otherwise spread its sign over the upper bits.
    return quint16(quint8(p[0]) | quint8(p[1]) << 8);
}

quint32 U32(const char* p) {
    // Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more does not
    // overflow an int.
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 |
           quint32(quint8(p[3])) << 24;
}

bool IsId(const char* p, const char (&id)[5]) {
    return std::memcmp(p, id, 4) == 0;
}

// Decodes a "fmt " chunk body of at least 16 bytes into format, channels and rate.
WaveStatus ParseFormat(const char* p, qint64 size, WaveFile& wave) {
    quint16 tag = U16(p);
    const int channels = U16(p + 2);
    const quint32 rate = U32(p + 4);
    const int blockAlign = U16(p + 12);
    const int bits = U16(p + 14);
    if (tag == kTagExtensible) {
        // The extended form needs 16 basic bytes, a 2-byte extension size and 22 bytes of
        // extension, 40 in all.
        if (size < 40 || U16(p + 16) < 22)
            return WaveStatus::BadFormat;
        // Valid bits are at 18 and the sub-format GUID at 24: its first four bytes hold the tag
        // and the other twelve must equal kGuidTail.
        const int validBits = U16(p + 18);
        const quint32 sub = U32(p + 24);
        if (std::memcmp(p + 28, kGuidTail, sizeof kGuidTail) != 0 || (sub != 1 && sub != 3))
            return WaveStatus::Unsupported;
        // Fewer valid bits are left-justified in the container, so the container format plays them.
        if (validBits > bits)
            return WaveStatus::BadFormat;
        tag = quint16(sub);
    }
    if (tag != kTagPcm && tag != kTagFloat)
        return WaveStatus::Unsupported;
    if (channels < 1 || channels > kMaxWaveChannels || rate < 1 || rate > quint32(kMaxWaveRate))
        return WaveStatus::BadFormat;
    if (tag == kTagFloat) {
        if (bits != 32)
            return WaveStatus::Unsupported;
        wave.format = WaveSampleFormat::F32;
    } else {
        switch (bits) {
        case 8:
            wave.format = WaveSampleFormat::U8;
            break;
        case 16:
            wave.format = WaveSampleFormat::S16;
            break;
        case 24:
            wave.format = WaveSampleFormat::S24;
            break;
        case 32:
            wave.format = WaveSampleFormat::S32;
            break;
        default:
            return WaveStatus::Unsupported;
        }
    }
    wave.channels = channels;
    wave.sampleRate = int(rate);
    // This check comes last because bytesPerFrame() depends on the fields just set. For 16-bit
    // stereo the block must be 4 bytes.
    if (blockAlign != wave.bytesPerFrame())
        return WaveStatus::BadFormat;
    return WaveStatus::Ok;
}

} // namespace

int WaveFile::bytesPerSample() const {
    switch (format) {
    case WaveSampleFormat::U8:
        return 1;
    case WaveSampleFormat::S16:
        return 2;
    case WaveSampleFormat::S24:
        return 3;
    case WaveSampleFormat::S32:
    case WaveSampleFormat::F32:
        return 4;
    }
    return 2;
}

qint64 WaveFile::durationUsec() const {
    // Multiplying before dividing keeps fractions of a second: 22050 frames at 44100 Hz give
    // 500000. A rate of 0 gives 0 instead of a division by zero.
    return sampleRate > 0 ? frames() * 1000000 / sampleRate : 0;
}

WaveResult ParseWave(QByteArrayView bytes) {
    WaveResult result;
    const char* base = bytes.data();
    // The RIFF size field is often wrong in files written by streaming tools; the image's own
    // length is the bound that matters.
    const qint64 end = bytes.size();
    if (end < 12 || !IsId(base, "RIFF") || !IsId(base + 8, "WAVE")) {
        result.status = WaveStatus::NotWave;
        return result;
    }

    const char* fmt = nullptr;
    qint64 fmtSize = 0;
    qint64 dataOffset = -1;
    qint64 dataSize = 0;
    qint64 pos = 12;
    // The loop needs a full 8-byte chunk header. The first "fmt " and the first "data" chunk
    // count, in either order, because they are only noted here and interpreted after the walk.
    while (pos + 8 <= end) {
        const char* header = base + pos;
        const qint64 size = U32(header + 4);
        const qint64 body = pos + 8;
        const qint64 available = end - body;
        if (IsId(header, "fmt ") && !fmt) {
            // Unlike the data, a format chunk that is too small or cut short is unusable; the walk
            // ends and the status becomes NoFormat.
            if (size < 16 || size > available)
                break;
            fmt = base + body;
            fmtSize = size;
        } else if (IsId(header, "data") && dataOffset < 0) {
            // A data chunk cut short (an interrupted recording) plays what is there.
            dataOffset = body;
            dataSize = qMin(size, available);
        }
        if (size > available)
            break;
        // Chunks are padded to an even length: a 5-byte body starting at 20 puts the next header
        // at 26.
        pos = body + size + (size & 1);
    }

    if (!fmt) {
        result.status = WaveStatus::NoFormat;
        return result;
    }
    result.status = ParseFormat(fmt, fmtSize, result.wave);
    if (!result.ok())
        return result;
    const qint64 frameBytes = result.wave.bytesPerFrame();
    // A partial frame at the end is dropped: 10 bytes with 4-byte frames leave 8. The divisor is
    // not zero, since ParseFormat has accepted at least one channel and a known sample size.
    const qint64 usable = dataOffset < 0 ? 0 : dataSize - dataSize % frameBytes;
    if (usable <= 0) {
        result.status = WaveStatus::NoData;
        return result;
    }
    // This constructor copies, so the result does not depend on the caller's bytes.
    result.wave.samples = QByteArray(base + dataOffset, usable);
    return result;
}

WaveResult ReadWaveFile(const QString& path) {
    WaveResult result;
    if (path.isEmpty())
        return result;
    // Non-blocking so that a FIFO cannot hold the caller in open(); only regular files are read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return result;
    struct stat st {};
    // Checking the open descriptor instead of the path ensures that the file examined is the one
    // read. Failures here, in open() and in read() return the result with its initial status.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return result;
    }
    // The size is checked before the buffer is allocated. Data appended after this point is not
    // read.
    if (st.st_size > kMaxWaveFileBytes) {
        ::close(fd);
        result.status = WaveStatus::TooLarge;
        return result;
    }
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qint64 got = 0;
    // read() may return less than asked, so the loop continues until the buffer is full, the file
    // ends or an error occurs.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return result;
        }
        if (n == 0)
            break; // the file shrank meanwhile
        got += n;
    }
    ::close(fd);
    // Drops the uninitialized tail left by an early end of file; ParseWave then treats the rest
    // like any shortened file.
    bytes.truncate(got);
    return ParseWave(bytes);
}

} // namespace platform

#include "formats/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy: the bytes are only looked at when the result becomes a QString.
    const QString text = dec.decode(bytes);
    return !dec.hasError();
}

QString DecodeCp932(const QByteArray& bytes) {
    QStringDecoder cp932("CP932", QStringDecoder::Flag::Stateless);
    if (!cp932.isValid()) // no ICU: keep what we can rather than nothing
        return QString::fromUtf8(bytes);
    return cp932.decode(bytes);
}

std::optional<QByteArray> EncodeCp932(const QString& text) {
    QStringEncoder cp932("CP932", QStringEncoder::Flag::Stateless);
    if (!cp932.isValid())
        return std::nullopt;
    QByteArray bytes = cp932.encode(text);
    // The encoder substitutes what it cannot hold, and maps some characters to look-alikes:
    // only a form that reads back as the same text fits.
    if (cp932.hasError() || DecodeCp932(bytes) != text)
        return std::nullopt;
    return bytes;
}

bool IsCleanCp932(const QByteArray& bytes) {
    QStringEncoder cp932("CP932", QStringEncoder::Flag::Stateless);
    return cp932.isValid() && QByteArray(cp932.encode(DecodeCp932(bytes))) == bytes;
}

QString DecodeText(const QByteArray& bytes) {
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return DecodeCp932(bytes);
}

QByteArray EncodeText(const QString& text) {
    return text.toUtf8();
}

QString TruncateToBytes(const QString& text, int maxBytes) {
    if (text.size() * 3 <= maxBytes) // no character takes more than 3 bytes per UTF-16 unit
        return text;
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const qsizetype width = pair ? 2 : 1;
        const char32_t cp = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                 : char32_t(text.at(i).unicode());
        int len = 0;
        if (cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F)) // ASCII and half-width kana
            len = 1;
        else if (const auto encoded = EncodeCp932(text.mid(i, width)))
            len = int(encoded->size());
        else
            len = cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        if (bytes + len > maxBytes)
            break;
        bytes += len;
        i += width;
    }
    return text.left(i);
}

} // namespace platform

#include "platform/CodePage.h"

#include <QStringDecoder>

namespace platform {

bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy: the bytes are only looked at when the result becomes a QString.
    const QString text = dec.decode(bytes);
    return !dec.hasError();
}

QString DecodeText(const QByteArray& bytes) {
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    QStringDecoder cp932("CP932");
    if (!cp932.isValid()) // no ICU: keep what we can rather than nothing
        return QString::fromUtf8(bytes);
    return cp932.decode(bytes);
}

QByteArray EncodeText(const QString& text) {
    return text.toUtf8();
}

QString TruncateToBytes(const QString& text, int maxBytes) {
    int bytes = 0;
    int i = 0;
    while (i < text.size()) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t cp = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                 : char32_t(text.at(i).unicode());
        const int len = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        if (bytes + len > maxBytes)
            break;
        bytes += len;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

} // namespace platform

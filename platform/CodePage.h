#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The platform's code page is UTF-8: text files are written in UTF-8. A file whose bytes are
// not valid UTF-8 is taken to come from Japanese Windows and is read as CP932.
QString DecodeText(const QByteArray& bytes);
QByteArray EncodeText(const QString& text);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(const QByteArray& bytes);

// The longest prefix of text whose encoding fits in maxBytes, never splitting a character.
QString TruncateToBytes(const QString& text, int maxBytes);

} // namespace platform

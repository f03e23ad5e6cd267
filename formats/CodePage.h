#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// Text files without a declaration (krl.ini) are written in UTF-8; bytes that are not valid
// UTF-8 are taken to come from Japanese Windows and are read as CP932.
QString DecodeText(const QByteArray& bytes);
QByteArray EncodeText(const QString& text);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(const QByteArray& bytes);

// CP932 (Shift_JIS as Windows has it). EncodeCp932 gives none when a character has no CP932
// form that reads back as the same character.
std::optional<QByteArray> EncodeCp932(const QString& text);
QString DecodeCp932(const QByteArray& bytes);
// True when the bytes read as CP932 and written back give the same bytes.
bool IsCleanCp932(const QByteArray& bytes);

// The longest prefix of text that takes at most maxBytes in CP932, never splitting a
// character: the limit Windows counts in its code page. A character CP932 cannot hold counts
// with its UTF-8 bytes, as it is stored.
QString TruncateToBytes(const QString& text, int maxBytes);

} // namespace platform

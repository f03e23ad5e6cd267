#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

// items.xml names its encoding in its first line, so files travel both ways between this
// program and the Windows original: Shift_JIS (CP932) under the original's declaration when
// every character fits, otherwise UTF-8 under a UTF-8 declaration.
namespace itemfile {

inline constexpr QLatin1StringView
    kShiftJisDeclaration(R"(<?xml version="1.0" encoding="Shift_JIS" ?>)");
inline constexpr QLatin1StringView kUtf8Declaration(R"(<?xml version="1.0" encoding="UTF-8" ?>)");

enum class Charset { Unknown, ShiftJis, Utf8 };

// The encoding the first line declares; Unknown without a declaration or for another name.
Charset DeclaredCharset(const QByteArray& bytes);

// Reads the bytes by their declaration. Shift_JIS that does not survive a CP932 round trip
// while being valid UTF-8 is UTF-8 (files this program wrote before it wrote CP932). Without a
// known declaration: UTF-8 when valid, else CP932.
QString DecodeItemFile(const QByteArray& bytes);

// Text that starts with the Shift_JIS declaration becomes CP932 when every character fits;
// otherwise that first line becomes the UTF-8 declaration and the text UTF-8. Text without the
// declaration is written in UTF-8.
QByteArray EncodeItemFile(const QString& text);

} // namespace itemfile

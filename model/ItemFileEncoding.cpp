/*
 * Picks CP932 or UTF-8 in both directions. Reading follows the charset named in the first line and
 * examines the bytes where that name is not conclusive; writing tries CP932 and, when a character
 * does not fit, swaps the declaration along with the charset, so that name and bytes agree for the
 * next read.
 */
#include "model/ItemFileEncoding.h"

#include "formats/CodePage.h"

namespace itemfile {

Charset DeclaredCharset(const QByteArray& bytes) {
    QByteArray line = bytes.left(256); // the declaration is short and comes first
    if (const qsizetype nl = line.indexOf('\n'); nl >= 0)
        line.truncate(nl);
    // A UTF-8 byte order mark would hide the "<?xml" tested next.
    if (line.startsWith("\xEF\xBB\xBF"))
        line.remove(0, 3);
    if (!line.startsWith("<?xml"))
        return Charset::Unknown;
    // Keeps a word "encoding" in later text on the same line from being taken for the
    // declaration's.
    const qsizetype end = line.indexOf("?>");
    if (end >= 0)
        line.truncate(end);
    const qsizetype at = line.indexOf("encoding");
    if (at < 0)
        return Charset::Unknown;
    qsizetype i = at + 8;
    auto skipBlanks = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
    };
    skipBlanks();
    if (i >= line.size() || line[i] != '=')
        return Charset::Unknown;
    ++i;
    skipBlanks();
    if (i >= line.size() || (line[i] != '"' && line[i] != '\''))
        return Charset::Unknown;
    // The value ends at the same kind of quote that opened it: encoding = 'SJIS' gives sjis, hence
    // ShiftJis.
    const char quote = line[i];
    const qsizetype close = line.indexOf(quote, i + 1);
    if (close < 0)
        return Charset::Unknown;
    const QByteArray name = line.mid(i + 1, close - i - 1).toLower();
    if (name == "shift_jis" || name == "shift-jis" || name == "sjis" || name == "x-sjis" ||
        name == "cp932" || name == "windows-31j" || name == "ms_kanji")
        return Charset::ShiftJis;
    if (name == "utf-8" || name == "utf8")
        return Charset::Utf8;
    return Charset::Unknown;
}

QString DecodeItemFile(const QByteArray& bytes) {
    switch (DeclaredCharset(bytes)) {
    case Charset::ShiftJis:
        // Real CP932 text is hardly ever valid UTF-8: the round trip is only paid for then.
        if (platform::IsValidUtf8(bytes) && !platform::IsCleanCp932(bytes))
            return QString::fromUtf8(bytes);
        return platform::DecodeCp932(bytes);
    case Charset::Utf8:
        return QString::fromUtf8(bytes);
    case Charset::Unknown:
        break;
    }
    return platform::DecodeText(bytes);
}

QByteArray EncodeItemFile(const QString& text) {
    if (!text.startsWith(kShiftJisDeclaration))
        return text.toUtf8();
    if (std::optional<QByteArray> cp932 = platform::EncodeCp932(text))
        return std::move(*cp932);
    // Only the declaration is exchanged; the text behind it goes over unchanged.
    return (QString(kUtf8Declaration) + text.sliced(kShiftJisDeclaration.size())).toUtf8();
}

} // namespace itemfile

/*
 * Reads INI text into a list of lines, answers lookups from their parsed form and writes the lines
 * back. Each line holds its raw bytes, its decoded text and the parsed result side by side:
 * lookups use the parsed result, toBytes uses the raw bytes, and a change must update all three.
 * The encoding is one choice for the whole file, held in m_cp932, and encode may switch it and
 * rewrite the other lines. LeadingProfileInt stands apart and converts a text to a number.
 */
#include "formats/ProfileDocument.h"

#include "formats/CodePage.h"
#include "formats/LeadingNumber.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {
namespace {

// The blanks Windows trims around names and values; Ctrl-Z is the old end-of-file mark.
bool isBlank(QChar c) {
    // LF is absent because FromBytes has already split the text there.
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\v' || u == '\f' || u == 0x1a;
}

QString trimmed(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

bool hasBreakOrNul(const QString& s) {
    for (QChar c : s)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.isNull())
            return true;
    return false;
}

} // namespace

ProfileDocument ProfileDocument::FromBytes(const QByteArray& bytes) {
    ProfileDocument doc;
    doc.m_cp932 = !IsValidUtf8(bytes);
    // LF is never part of a CP932 double-byte character, so splitting the bytes is safe.
    // Stateless: a stray lead byte at the end of one line must not swallow the next line's first.
    QStringDecoder cp932("CP932", QStringDecoder::Flag::Stateless);
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', pos);
        Line line;
        if (nl < 0) {
            line.content = bytes.mid(pos);
            pos = bytes.size();
        } else {
            qsizetype end = nl;
            // The check against pos keeps an empty line from looking at the byte before its own
            // start. For "a=1\r\n" the content is "a=1" and the ending "\r\n".
            if (end > pos && bytes.at(end - 1) == '\r')
                --end;
            line.content = bytes.mid(pos, end - pos);
            line.ending = bytes.mid(end, nl + 1 - end);
            pos = nl + 1;
        }
        if (doc.m_cp932 && cp932.isValid())
            line.text = cp932.decode(line.content);
        else
            line.text = QString::fromUtf8(line.content);
        doc.m_lines.append(std::move(line));
    }
    // Only the text loses the mark; content keeps it, so an unchanged file is written back with
    // it. Parsing waits until after this step, since a mark before "[" would hide the first
    // section.
    if (!doc.m_lines.isEmpty() && doc.m_lines.first().text.startsWith(QChar(0xfeff)))
        doc.m_lines.first().text.remove(0, 1); // a byte-order mark some editors put first
    for (Line& l : doc.m_lines)
        l.parsed = parse(l.text);
    return doc;
}

QByteArray ProfileDocument::toBytes() const {
    QByteArray out;
    for (const Line& l : m_lines)
        out += l.content + l.ending;
    return out;
}

ProfileDocument::Parsed ProfileDocument::parse(const QString& text) {
    Parsed p;
    const QString t = trimmed(text);
    // Only blank lines stay Kind::Other. A line such as "; note" becomes an entry without a value.
    if (t.isEmpty())
        return p;
    if (t.at(0) == QLatin1Char('[')) {
        // The last bracket closes the name, so "[a]b]" names the section "a]b" and text after that
        // bracket is dropped. Without a closing bracket the line is read as an entry.
        const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            p.kind = Kind::Section;
            p.name = trimmed(t.mid(1, close - 1));
            return p;
        }
    }
    p.kind = Kind::Entry;
    // The first "=" splits the line: "a=b=c" has the key "a" and the value "b=c".
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0) {
        p.name = t;
        return p;
    }
    p.name = trimmed(t.left(eq));
    p.value = trimmed(t.mid(eq + 1));
    p.hasValue = true;
    return p;
}

int ProfileDocument::findSection(const QString& section) const {
    const QString want = trimmed(section);
    for (int i = 0; i < m_lines.size(); ++i) {
        const Parsed& p = m_lines.at(i).parsed;
        if (p.kind == Kind::Section && p.name.compare(want, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int ProfileDocument::findKey(int sectionLine, const QString& key) const {
    const QString want = trimmed(key);
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        const Parsed& p = m_lines.at(i).parsed;
        // The search ends at the next header, so keys under a later section of the same name are
        // not found.
        if (p.kind == Kind::Section)
            break;
        if (p.kind == Kind::Entry && p.name.compare(want, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> ProfileDocument::value(const QString& section, const QString& key) const {
    if (trimmed(key).isEmpty())
        return std::nullopt;
    const int s = findSection(section);
    if (s < 0)
        return std::nullopt;
    const int k = findKey(s, key);
    if (k < 0)
        return std::nullopt;
    const Parsed& p = m_lines.at(k).parsed;
    if (!p.hasValue)
        return std::nullopt;
    QString v = p.value;
    // One pair of quotes is removed and the text is not trimmed again, so blanks inside the quotes
    // survive. A single quote character alone stays as it is.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    const qsizetype nul = v.indexOf(QChar(0));
    if (nul >= 0)
        v.truncate(nul);
    return v;
}

// Encodes a new line in the file's own code page. When the file is CP932 and the text cannot be
// written in it, the whole file turns UTF-8: mixing the two would garble it on the next read.
QByteArray ProfileDocument::encode(const QString& text) {
    if (m_cp932) {
        QStringEncoder enc("CP932");
        if (enc.isValid()) {
            QByteArray b = enc.encode(text);
            if (!enc.hasError())
                return b;
        }
        // The bytes are rebuilt from the decoded text; the line endings are the same in both
        // encodings and stay untouched.
        for (Line& l : m_lines)
            l.content = l.text.toUtf8();
        m_cp932 = false;
    }
    return text.toUtf8();
}

void ProfileDocument::appendLine(int afterIndex, const QString& text) {
    // A last line without an ending gets one first, or the new line would run on from it. An
    // afterIndex of -1 inserts at the front, as an empty file needs.
    if (afterIndex >= 0 && m_lines.at(afterIndex).ending.isEmpty())
        m_lines[afterIndex].ending = "\r\n";
    Line line;
    line.text = text;
    line.content = encode(text);
    line.ending = "\r\n";
    line.parsed = parse(text);
    m_lines.insert(afterIndex + 1, std::move(line));
}

bool ProfileDocument::setValue(const QString& section, const QString& key, const QString& value) {
    const QString sec = trimmed(section);
    const QString k = trimmed(key);
    // A key starting with "[" is refused because "[k=a]" would be read back as a section. The
    // value is written as given, but a later read trims its outer blanks unless they are quoted.
    if (sec.isEmpty() || k.isEmpty() || hasBreakOrNul(sec) || hasBreakOrNul(k) ||
        hasBreakOrNul(value) || sec.contains(QLatin1Char(']')) || k.contains(QLatin1Char('=')) ||
        k.startsWith(QLatin1Char('[')))
        return false;

    const int s = findSection(sec);
    if (s < 0) {
        const int last = int(m_lines.size()) - 1;
        appendLine(last, QLatin1Char('[') + sec + QLatin1Char(']'));
        appendLine(last + 1, k + QLatin1Char('=') + value);
        return true;
    }
    const int at = findKey(s, k);
    if (at >= 0) {
        // The key keeps the spelling in the file while blanks around "=" go: setting "name" to 2
        // turns "Name = 1" into "Name=2". The line ending is left alone.
        const QString text = m_lines.at(at).parsed.name + QLatin1Char('=') + value;
        const QByteArray content = encode(text); // may turn the file to UTF-8 first
        m_lines[at].text = text;
        m_lines[at].content = content;
        m_lines[at].parsed = parse(text);
        return true;
    }
    // After the section's last non-blank line, so blank lines before the next section stay there.
    int last = s;
    for (int i = s + 1; i < m_lines.size(); ++i) {
        const Parsed& p = m_lines.at(i).parsed;
        if (p.kind == Kind::Section)
            break;
        if (p.kind != Kind::Other)
            last = i;
    }
    appendLine(last, k + QLatin1Char('=') + value);
    return true;
}

qint32 LeadingProfileInt(const QString& text, qint32 def) {
    if (text.isEmpty())
        return def;
    // The default syntax skips no blanks, so " 5" gives 0. Text without a leading number also
    // gives 0; def is only for empty text.
    const LeadingNumberSpan span = ScanLeadingNumber(text, LeadingNumberSyntax{});
    quint32 n = 0; // wraps around at 32 bits, as the system's conversion does
    for (qsizetype i = span.begin + (span.negative || text.startsWith(u'+') ? 1 : 0); i < span.end;
         ++i)
        n = n * 10u + quint32(text.at(i).unicode() - u'0');
    // Negation is done unsigned, so it wraps as well: "-12" gives -12, and "4294967297" gives 1.
    return qint32(span.negative ? 0u - n : n);
}

} // namespace platform

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace platform {

// A private-profile (INI) file in memory with the Windows lookup rules. Every line is kept
// as it was read, so a write changes only the line it concerns and the rest of the file stays
// byte for byte. Lines may end with CR LF or LF; lines this class adds end with CR LF.
class ProfileDocument {
public:
    // Bytes that are valid UTF-8 are read as UTF-8, anything else as CP932.
    static ProfileDocument FromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;

    // The value of key in section (both matched without regard to case, first match wins),
    // with surrounding blanks and a matching pair of quotes removed and cut at a NUL.
    // nullopt when the section or the key is missing, or the key has no "=".
    std::optional<QString> value(const QString& section, const QString& key) const;

    // Replaces the value in place, or adds the key at the end of its section, or adds the
    // section at the end of the file. Refuses (false) a section, key or value that would
    // change the file's structure: empty names, line breaks or NULs, "=" in a key, "]" in a
    // section.
    bool setValue(const QString& section, const QString& key, const QString& value);

private:
    enum class Kind { Other, Section, Entry };
    struct Parsed {
        Kind kind = Kind::Other;
        QString name;  // section name or key, trimmed
        QString value; // value, trimmed; only for Entry
        bool hasValue = false;
    };
    struct Line {
        QByteArray content; // without the line ending
        QByteArray ending;  // "\r\n", "\n" or "" for a last line without one
        QString text;       // content decoded
        Parsed parsed;
    };
    static Parsed parse(const QString& text);
    int findSection(const QString& section) const;          // line index or -1
    int findKey(int sectionLine, const QString& key) const; // line index or -1
    QByteArray encode(const QString& text);
    void appendLine(int afterIndex, const QString& text);

    QList<Line> m_lines;
    bool m_cp932 = false;
};

// The leading decimal whole number of text, as the profile's whole-number read takes it.
qint32 LeadingProfileInt(const QString& text, qint32 def);

} // namespace platform

#pragma once

#include "platform/WholeFileSave.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace platform {

// Only the first 1 MiB of a profile file is looked at (krl.ini is about 1.5 KB; every read reads
// the file anew and parses it again when its bytes changed). A read of a larger file sees the
// whole lines within the cap; a write to it is refused, so the rest of such a file is never lost
// by rewriting it from a partial read.
inline constexpr qsizetype kProfileMaxBytes = 1024 * 1024;

// How far a profile file could be read. Only a missing file or one read whole may be written.
enum class ProfileRead {
    Whole,      // read to its end (an empty file too)
    Missing,    // no such file: reads as empty, a write creates it
    Partial,    // larger than kProfileMaxBytes: only its first lines were read
    Unreadable, // there, but not a regular file or not readable: reads as empty
};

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

// GetPrivateProfileString: the value, or def when missing; at most size - 1 bytes (UTF-8, never
// splitting a character) come back, as from a buffer of size bytes.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                int size, const QString& file);

// GetPrivateProfileInt: the leading decimal number of the value (optional sign; 0 when the value
// does not start with one, wrapping around at 32 bits); def when the key is missing or empty.
qint32 GetPrivateProfileInt(const QString& section, const QString& key, qint32 def,
                            const QString& file);

// WritePrivateProfileString: creates the file and the section on the first write. The file is
// replaced as a whole (temporary file in the same folder, synced, then renamed), never
// half-written. False when the write was refused (also for a file that could not be read whole)
// or failed; the file is then as it was.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file);

// The leading decimal whole number of text, as the profile's whole-number read takes it.
qint32 LeadingProfileInt(const QString& text, qint32 def);

// Reads at most kProfileMaxBytes of a regular file (a larger file is cut after its last whole
// line within the cap). Anything that is not a regular file reads as empty, so a pipe or device
// named like the file cannot block or flood the reader. *state says how far the read got.
QByteArray ReadProfileBytes(const QString& file, ProfileRead* state = nullptr);

// True when a file read that far may be replaced by a write.
inline bool MayRewrite(ProfileRead state) {
    return state == ProfileRead::Whole || state == ProfileRead::Missing;
}

// Writes the document over file atomically.
FileSaveResult SaveProfileDocument(const ProfileDocument& doc, const QString& file);

} // namespace platform

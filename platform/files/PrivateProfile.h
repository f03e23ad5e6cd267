#pragma once

#include "formats/ProfileDocument.h"
#include "platform/files/WholeFileSave.h"

#include <QByteArray>
#include <QString>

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

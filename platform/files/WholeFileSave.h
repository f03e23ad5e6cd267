#pragma once

#include <QByteArray>
#include <QString>

class QDateTime;
class QImage;

namespace platform {

struct FileSaveResult {
    int error = 0;   // errno of the step that failed, 0 on success
    QString message; // the system's text for it, "" on success
    bool ok() const { return error == 0; }
};

// Replaces path with bytes as one step: a temporary file beside it is written, synced and
// renamed over it. Any failed write, sync, close or rename leaves the old file as it was and
// the temporary file removed; so does a path that names anything but a regular file (a FIFO,
// device or folder is never replaced). A symbolic link is kept and its target replaced. An
// existing file keeps its permission bits; a new one gets 0666 less the umask.
FileSaveResult SaveWholeFile(const QString& path, const QByteArray& bytes);

// Removes the temporary files that a save of path left when the process died in the middle of
// it ("<name>.tmp" and a few letters or digits, beside path), if they were last written before
// `before` (the start of this process: a save that another process runs now is left alone).
// Only regular files of this user are removed. Returns how many went.
int RemoveStaleTemporaries(const QString& path, const QDateTime& before);

// A picture file ("BMP", "PNG" …) saved the same way; a picture that cannot be encoded in the
// format fails before anything is written.
FileSaveResult SaveImageFile(const QString& path, const QImage& image, const char* format);

} // namespace platform

#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

enum class FileReadError {
    None,
    Missing,    // nothing of that name (a dangling link is CannotOpen)
    CannotOpen, // systemError says why: no permission, a link loop …
    NotAFile,   // a folder, pipe, socket, device, or a file of the kernel's (/proc, /sys)
    TooLarge,   // more than the caller's cap: bytes holds the first maxBytes
    ReadFailed, // opened, but the read failed: systemError
};

struct FileReadResult {
    FileReadError error = FileReadError::None;
    int systemError = 0; // errno for CannotOpen and ReadFailed
    QByteArray bytes;
    bool ok() const { return error == FileReadError::None; }
};

// Reads a file the program uses (items, settings, pictures, sounds …) whole, up to maxBytes.
// The open never waits (a FIFO or device named like the file would hold the program in open()
// for ever) and what was opened must be a regular file. Its size is not trusted: the read goes
// to the end, so a file that grows or shrinks meanwhile is read as it is then.
FileReadResult ReadRegularFile(const QString& path, qint64 maxBytes);

// The same open for a caller that reads or maps the file itself: a descriptor (close-on-exec,
// to be closed by the caller), or -1 with the reason in *why.
int OpenRegularFile(const QString& path, FileReadResult* why = nullptr);

} // namespace platform

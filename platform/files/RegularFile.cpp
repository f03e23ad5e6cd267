/*
 * Opens and reads files only after checking that they are ordinary ones. OpenRegularFile opens
 * without waiting, then checks the descriptor it got, and gives it back in blocking mode;
 * ReadRegularFile uses that descriptor, reads to the end or just past the cap, and closes it.
 * Failures travel as a FileReadResult, with errno where a system call gave the reason.
 */
#include "platform/files/RegularFile.h"

#include "platform/core/Log.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {
namespace {

// /proc/self/mem and its kind look like regular files but are the kernel's windows onto
// processes and devices: reading them is never what the user meant.
bool OnKernelFileSystem(int fd) {
    struct statfs fs {};
    // When the file system cannot be told, the file counts as an ordinary one.
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (fs.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

FileReadResult Failed(FileReadError error, int systemError = 0) {
    FileReadResult r;
    r.error = error;
    r.systemError = systemError;
    return r;
}

} // namespace

int OpenRegularFile(const QString& path, FileReadResult* why) {
    FileReadResult unused;
    FileReadResult& r = why ? *why : unused;
    if (path.isEmpty()) {
        r = Failed(FileReadError::Missing, ENOENT);
        return -1;
    }
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps a FIFO without a writer from holding up the open, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, as the lstat below may overwrite errno.
        const int error = errno;
        struct stat st {};
        // open gives ENOENT both for a missing name and for a link to nowhere. lstat does not
        // follow the link, so it fails only for the first.
        r = Failed(error == ENOENT && ::lstat(native.constData(), &st) != 0
                       ? FileReadError::Missing
                       : FileReadError::CannotOpen,
                   error);
        return -1;
    }
    struct stat st {};
    // Asked of the descriptor, not the path, so the answer holds for the file that was opened even
    // if the name now leads elsewhere.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || OnKernelFileSystem(fd)) {
        ::close(fd);
        qCDebug(lcPlatform) << "not a regular file:" << path;
        r = Failed(FileReadError::NotAFile);
        return -1;
    }
    // Reads block again from here on: a regular file never makes them wait for long.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    r = FileReadResult();
    return fd;
}

FileReadResult ReadRegularFile(const QString& path, qint64 maxBytes) {
    FileReadResult r;
    const int fd = OpenRegularFile(path, &r);
    if (fd < 0)
        return r;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        st.st_size = 0;
    // Sized by the file, grown when it grows; one byte over the cap tells a larger file.
    r.bytes.resize(qsizetype(std::clamp<qint64>(st.st_size, 0, maxBytes)) + 1);
    qsizetype got = 0;
    for (;;) {
        // A full buffer must grow before the next read: asking for 0 bytes would return 0 and look
        // like the end of the file.
        if (got == r.bytes.size()) {
            if (got > maxBytes)
                break;
            // A file that reported size 0 starts with 1 byte; once that is filled the buffer goes
            // to 1 * 2 + 4096 = 4098 bytes, or to maxBytes + 1 if that is less.
            r.bytes.resize(qsizetype(std::min<qint64>(qint64(got) * 2 + 4096, maxBytes + 1)));
        }
        const ssize_t n = ::read(fd, r.bytes.data() + got, size_t(r.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            qCDebug(lcPlatform) << "cannot read" << path << strerror(error);
            return Failed(FileReadError::ReadFailed, error);
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    r.bytes.truncate(got);
    // The extra byte only proves that there is more; it is dropped, so the caller gets exactly
    // maxBytes. A file of just maxBytes bytes is not too large.
    if (got > maxBytes) {
        r.error = FileReadError::TooLarge;
        r.bytes.truncate(qsizetype(maxBytes));
    }
    return r;
}

} // namespace platform

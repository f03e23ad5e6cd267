/*
 * Replaces files by writing a temporary one in the same folder and renaming it over the target, so
 * a reader finds either the old or the new content. SaveWholeFile runs the steps in a fixed order
 * (mode, write, sync, close, rename), and the first one that fails removes the temporary file and
 * names itself in the log. SaveImageFile encodes into memory and then saves the same way.
 * RemoveStaleTemporaries cleans up by the name pattern that createTemporary uses, so the two must
 * change together.
 */
#include "platform/files/WholeFileSave.h"

#include "platform/core/Log.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

FileSaveResult failure(int err, const QString& path, const char* step) {
    FileSaveResult r;
    // An error of 0 would make ok() true, so a failure without an errno becomes EIO.
    r.error = err ? err : EIO;
    r.message = QString::fromLocal8Bit(std::strerror(r.error));
    qCWarning(lcPlatform) << "cannot save" << path << step << r.message;
    return r;
}

// write may take fewer bytes than asked, so it goes on from where the last call stopped. On false,
// errno holds the reason.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // Left alone, a write that takes nothing would loop for ever; it sets no errno, so one is
        // given.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

const char kTemporaryInfix[] = ".tmp";

// A new name beside target that nobody else uses: created with O_EXCL. The suffix is a 32-bit
// number in base 36, so at most seven letters or digits.
int createTemporary(const QByteArray& target, mode_t mode, QByteArray* name) {
    // Only a name already taken is worth another try; any other error would come again. After 100
    // taken names errno is still EEXIST for the caller.
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = target + kTemporaryInfix +
                QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

FileSaveResult SaveWholeFile(const QString& path, const QByteArray& bytes) {
    QString resolved = path;
    const QFileInfo info(path);
    if (info.isSymLink()) // every link of a chain kept: the file at its end is replaced
        resolved = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
    // The temporary name is made from the resolved target, not from the link: rename works only
    // within one file system, and renaming over the link would replace the link itself.
    const QByteArray target = QFile::encodeName(resolved);

    struct stat st {};
    bool exists = false;
    // A target that does not exist yet is fine; any other stat error ends the save before anything
    // is created.
    if (::stat(target.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return failure(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, path, "not a regular file");
        exists = true;
    } else if (errno != ENOENT) {
        return failure(errno, path, "stat");
    }

    QByteArray temporary;
    const int fd = createTemporary(target, exists ? (st.st_mode & 07777) : 0666, &temporary);
    if (fd < 0)
        return failure(errno, path, "create");
    // The creation mode went through the umask; an existing file's bits are kept exactly.
    bool ok = !exists || ::fchmod(fd, st.st_mode & 07777) == 0;
    const char* step = "chmod";
    if (ok) {
        ok = writeAll(fd, bytes);
        step = "write";
    }
    // Synced before the rename: otherwise a crash could leave the new name on a file whose data
    // never reached the disk.
    if (ok) {
        ok = ::fsync(fd) == 0;
        step = "sync";
    }
    // Kept now, as the close and unlink below may change errno. It means something only when a
    // step has failed.
    int err = errno;
    // close can report a late write error, so it counts as a step; an earlier failure keeps its
    // own error and step.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
        step = "close";
    }
    if (ok && ::rename(temporary.constData(), target.constData()) != 0) {
        ok = false;
        err = errno;
        step = "rename";
    }
    if (!ok) {
        ::unlink(temporary.constData());
        return failure(err, path, step);
    }

    // The rename itself reaches the disk with the folder; the new file is in place already.
    const QByteArray folder = QFile::encodeName(QFileInfo(resolved).absolutePath());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or synced does not fail the save, since the rename is already
    // done.
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

int RemoveStaleTemporaries(const QString& path, const QDateTime& before) {
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    static const QString suffix = QStringLiteral("[0-9a-z]{1,7}");
    // The file name is escaped, so its dots match only dots. For "a.ini", "a.ini.tmp1x9z" matches,
    // but "a.ini.tmp" and "a.ini.tmp-old" do not.
    const QRegularExpression own(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName() + QLatin1String(kTemporaryInfix)) + suffix));
    const QStringList candidates =
        folder.entryList({target.fileName() + QLatin1String(kTemporaryInfix) + u'*'},
                         QDir::Files | QDir::Hidden | QDir::System);
    // Whole seconds, and a file of the same second stays: with a limit of 1000, a time of 999 goes
    // and 1000 is kept.
    const qint64 limit = before.toSecsSinceEpoch();
    int removed = 0;
    for (const QString& name : candidates) {
        if (!own.match(name).hasMatch())
            continue;
        const QByteArray native = QFile::encodeName(folder.filePath(name));
        struct stat st {};
        // lstat: a link of that name is not ours, whatever it points to.
        if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::getuid() || st.st_mtime >= limit)
            continue;
        if (::unlink(native.constData()) == 0) {
            ++removed;
            qCInfo(lcPlatform) << "removed a save's stale temporary file" << folder.filePath(name);
        }
    }
    return removed;
}

FileSaveResult SaveImageFile(const QString& path, const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (image.isNull() || !writer.write(image)) {
        // A null image keeps the system's text for EINVAL, as the writer was never asked;
        // otherwise the writer's own text says more.
        FileSaveResult r = failure(EINVAL, path, "encode");
        if (!image.isNull())
            r.message = writer.errorString();
        return r;
    }
    return SaveWholeFile(path, bytes);
}

} // namespace platform

/*
 * Moves an item file that does not load aside under a free, time-stamped name and can move it
 * back. The constructor only picks the name; Keep does the move and records it in m_moved, and
 * PutBackUnlessReplaced acts only on a recorded move. Both go through MoveNoReplace, so a file
 * that appears at the target meanwhile is not overwritten.
 */
#include "model/BrokenItemFile.h"

#include "platform/core/Log.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool Exists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0; // a link counts as itself
}

// rename(2) that never replaces what is at to.
bool MoveNoReplace(const QString& from, const QString& to) {
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors are taken to mean that the flag is not supported; another, such as
    // EEXIST, is the real answer and must not reach the fallback.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE: a hard link fails on an existing name.
    if (::link(f.constData(), t.constData()) != 0)
        return false;
    return ::unlink(f.constData()) == 0;
}

} // namespace

BrokenItemFile::BrokenItemFile(const QString& path, const QDateTime& when)
    : m_path(path), m_kept(KeptName(path, when)) {}

QString BrokenItemFile::KeptName(const QString& path, const QDateTime& when) {
    const QString base =
        path + QStringLiteral(".broken-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // With the base name and -2 taken, the result ends in -3.
    QString name = base;
    for (int n = 2; Exists(name); ++n)
        name = base + QStringLiteral("-%1").arg(n);
    return name;
}

bool BrokenItemFile::Keep() {
    if (MoveNoReplace(m_path, m_kept)) {
        m_moved = true;
        return true;
    }
    // Saved at once, because logging may change errno.
    const int error = errno;
    qCWarning(lcModel) << "cannot keep" << m_path << "as" << m_kept << strerror(error);
    return error == ENOENT && !Exists(m_path);
}

void BrokenItemFile::PutBackUnlessReplaced() {
    if (m_moved && !Exists(m_path) && MoveNoReplace(m_kept, m_path))
        m_moved = false;
}

/*
 * Mounts a small tmpfs over a temporary directory, and fill() then uses up its space through a
 * file named "filler".
 */
#include "SmallTmpfs.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

SmallTmpfs::SmallTmpfs() {
    if (::geteuid() != 0) {
        m_skip = "mounting a tmpfs needs root";
        return;
    }
    const QByteArray at = QFile::encodeName(m_dir.path());
    if (::mount("tmpfs", at.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) {
        m_skip = QByteArray("cannot mount a tmpfs here: ") + std::strerror(errno);
        return;
    }
    // Set only after a successful mount, so the destructor never unmounts anything else.
    m_mounted = true;
}

SmallTmpfs::~SmallTmpfs() {
    // This runs before m_dir removes the directory; MNT_DETACH works even while files are open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QByteArray SmallTmpfs::fill() const {
    const int fd = ::open(QFile::encodeName(file(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return QByteArray("cannot create the filler: ") + std::strerror(errno);
    const QByteArray chunk(4096, 'f');
    int err = 0;
    // A short write counts as success and the next one reports ENOSPC; EINTR just retries. At most
    // 64 chunks fit in 256k.
    while (err == 0 || err == EINTR) {
        err = 0;
        if (::write(fd, chunk.constData(), size_t(chunk.size())) < 0)
            err = errno;
    }
    ::close(fd);
    return err == ENOSPC ? QByteArray() : QByteArray("filling stopped: ") + std::strerror(err);
}

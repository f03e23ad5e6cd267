/*
 * Lets the kernel decide which copy is first: user id and folder become one abstract socket name,
 * and bind fails with EADDRINUSE while another socket holds it. Failures of any other kind are
 * logged and count as a granted claim.
 */
#include "platform/SingleInstance.h"

#include "platform/Log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

bool ClaimSingleInstance(const QString& programFolder) {
    // Half the digest, 32 hex digits, keeps the whole name at 50 bytes or fewer, so it fits in
    // sun_path without a length check.
    const QByteArray folderHash = QCryptographicHash::hash(QDir::cleanPath(programFolder).toUtf8(),
                                                           QCryptographicHash::Sha256)
                                      .toHex()
                                      .left(32);
    const QByteArray name = "kurolo-" + QByteArray::number(quint64(getuid())) + '-' + folderHash;

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        qCWarning(lcPlatform) << "single-instance socket:" << strerror(errno);
        return true;
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path[0] stays NUL: the abstract namespace.
    memcpy(addr.sun_path + 1, name.constData(), size_t(name.size()));
    // Every byte within len belongs to an abstract name, so the unused zeros of sun_path must stay
    // out of the count.
    const socklen_t len = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0)
        return true; // the descriptor stays open for the life of the process
    // Saved first because close may change errno.
    const int err = errno;
    ::close(fd);
    if (err == EADDRINUSE)
        return false;
    qCWarning(lcPlatform) << "single-instance bind:" << strerror(err);
    return true;
}

QString ExecutableFolder() {
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return exe.isEmpty() ? QString() : QFileInfo(exe).absolutePath();
}

} // namespace platform

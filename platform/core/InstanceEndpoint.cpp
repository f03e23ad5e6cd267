/*
 * Derives the socket addresses and the lock path that belong to one user and program folder; all
 * of them rest on FolderHash, so processes given the same folder arrive at the same names.
 * PrivateFolder checks the runtime folder on each call, and when it cannot be used an empty path
 * passes through FolderSocketPath to LockPath and FolderSocket. AbstractSocket needs no folder on
 * disk.
 */
#include "platform/core/InstanceEndpoint.h"

#include "platform/core/Log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::instance {
namespace {

Address PathAddress(const QByteArray& path) {
    Address a;
    a.addr.sun_family = AF_UNIX;
    // The path needs room for its closing NUL, so 107 bytes is the longest that fits a sun_path of
    // 108. Otherwise length stays as Address sets it.
    if (path.isEmpty() || size_t(path.size()) >= sizeof a.addr.sun_path)
        return a;
    memcpy(a.addr.sun_path, path.constData(), size_t(path.size()));
    a.length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(path.size()) + 1);
    return a;
}

// A folder that only this user can enter: not a link, owned by the user, no access for others.
bool OnlyMine(const QByteArray& path) {
    // lstat looks at a link itself, so a link to a suitable folder is refused. A mode of 0700
    // passes; 0750 fails on the group bits.
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

} // namespace

// cleanPath works on the text alone: /a/b/../c and /a/c hash alike, but links are not resolved.
QByteArray FolderHash(const QString& programFolder) {
    return QCryptographicHash::hash(QDir::cleanPath(programFolder).toUtf8(),
                                    QCryptographicHash::Sha256)
        .toHex()
        .left(32);
}

QString PrivateFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || runtime.at(0) != '/')
        return QString();
    const QByteArray folder = runtime + "/kurolo";
    // EEXIST is no failure, since an earlier run may have made the folder; what stands there is
    // checked next.
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) {
        qCDebug(lcPlatform) << "no private channel folder:" << folder << strerror(errno);
        return QString();
    }
    if (!OnlyMine(folder)) {
        // Remembers the folder last warned about, so repeated calls do not repeat the warning.
        static QByteArray told;
        if (told != folder)
            qCWarning(lcPlatform) << "the channel folder" << folder
                                  << "is not this user's alone; using the abstract name";
        told = folder;
        return QString();
    }
    return QFile::decodeName(folder);
}

QString FolderSocketPath(const QString& programFolder) {
    const QString folder = PrivateFolder();
    return folder.isEmpty() ? QString()
                            : folder + u'/' + QString::fromLatin1(FolderHash(programFolder));
}

QString LockPath(const QString& programFolder) {
    const QString socket = FolderSocketPath(programFolder);
    return socket.isEmpty() ? QString() : socket + QStringLiteral(".lock");
}

Address FolderSocket(const QString& programFolder) {
    return PathAddress(QFile::encodeName(FolderSocketPath(programFolder)));
}

// The same text that ClaimSingleInstance binds for this user and folder, so both compete for one
// name.
QByteArray AbstractName(const QString& programFolder) {
    return "kurolo-" + QByteArray::number(quint64(::getuid())) + '-' + FolderHash(programFolder);
}

Address AbstractSocket(const QString& programFolder) {
    const QByteArray name = AbstractName(programFolder);
    Address a;
    a.addr.sun_family = AF_UNIX;
    // sun_path[0] stays NUL: the abstract namespace.
    memcpy(a.addr.sun_path + 1, name.constData(), size_t(name.size()));
    // No closing NUL is counted, unlike in PathAddress: it would become part of the name.
    a.length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    return a;
}

// The kernel supplies the user id, not the peer's own messages. *uid is written only on success.
bool PeerUser(int fd, uid_t* uid) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer)
        return false;
    *uid = peer.uid;
    return true;
}

} // namespace platform::instance

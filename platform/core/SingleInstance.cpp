#include "platform/core/SingleInstance.h"

#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

// A request is one short line; anything longer is not ours.
constexpr qsizetype kMaxRequest = 256;

int g_claim = -1; // the listening socket of this process's claim

struct Address {
    sockaddr_un addr{};
    socklen_t length = 0;
};

Address AddressFor(const QString& programFolder) {
    const QByteArray folderHash = QCryptographicHash::hash(QDir::cleanPath(programFolder).toUtf8(),
                                                           QCryptographicHash::Sha256)
                                      .toHex()
                                      .left(32);
    const QByteArray name = "kurolo-" + QByteArray::number(quint64(getuid())) + '-' + folderHash;
    Address a;
    a.addr.sun_family = AF_UNIX;
    // sun_path[0] stays NUL: the abstract namespace.
    memcpy(a.addr.sun_path + 1, name.constData(), size_t(name.size()));
    a.length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    return a;
}

bool FromThisUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           length == sizeof peer && peer.uid == ::getuid();
}

} // namespace

bool ClaimSingleInstance(const QString& programFolder) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        qCWarning(lcPlatform) << "single-instance socket:" << strerror(errno);
        return true;
    }
    const Address a = AddressFor(programFolder);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a.addr), a.length) == 0) {
        // The descriptor stays open for the life of the process.
        if (::listen(fd, 16) == 0 && g_claim < 0)
            g_claim = fd;
        return true;
    }
    const int err = errno;
    ::close(fd);
    if (err == EADDRINUSE)
        return false;
    qCWarning(lcPlatform) << "single-instance bind:" << strerror(err);
    return true;
}

bool SendToRunningInstance(const QString& programFolder, const QByteArray& request) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const Address a = AddressFor(programFolder);
    bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&a.addr), a.length) == 0;
    const QByteArray line = request + '\n';
    qsizetype done = 0;
    while (sent && done < line.size()) {
        const ssize_t n =
            ::send(fd, line.constData() + done, size_t(line.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        sent = n > 0;
        done += n > 0 ? n : 0;
    }
    ::close(fd);
    return sent;
}

void ServeInstanceRequests(std::function<void(const QByteArray& request)> handler) {
    static QPointer<QLocalServer> server;
    if (g_claim < 0 || server)
        return;
    server = new QLocalServer(QCoreApplication::instance());
    if (!server->listen(qintptr(g_claim))) {
        qCWarning(lcPlatform) << "single-instance channel:" << server->errorString();
        return;
    }
    QObject::connect(server.data(), &QLocalServer::newConnection, server.data(), [handler] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            // An abstract socket has no file permissions: anyone on the machine can connect, so
            // only this user's own processes are heard.
            if (!FromThisUser(int(socket->socketDescriptor()))) {
                qCWarning(lcPlatform) << "single-instance request from another user refused";
                socket->abort();
                socket->deleteLater();
                continue;
            }
            QObject::connect(socket, &QLocalSocket::disconnected, socket,
                             &QLocalSocket::deleteLater);
            const auto take = [socket, handler] {
                while (socket->canReadLine()) {
                    QByteArray line = socket->readLine(kMaxRequest);
                    if (line.endsWith('\n'))
                        line.chop(1);
                    // Served from the event loop: the handler may run one of its own (an
                    // animation), in which this socket can go.
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(), [handler, line] { handler(line); },
                        Qt::QueuedConnection);
                }
                if (socket->bytesAvailable() > kMaxRequest)
                    socket->abort();
            };
            QObject::connect(socket, &QLocalSocket::readyRead, socket, take);
            take();
        }
    });
}

QString ExecutableFolder() {
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return exe.isEmpty() ? QString() : QFileInfo(exe).absolutePath();
}

} // namespace platform

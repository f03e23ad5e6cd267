#include "platform/core/SingleInstance.h"

#include "platform/core/InstanceEndpoint.h"
#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/time.h>
#include <unistd.h>

namespace platform {
namespace {

using instance::Address;

// A request is one short line; anything longer is not ours.
constexpr qsizetype kMaxRequest = 256;

int g_claim = -1; // the listening socket of this process's latest claim

// connect(2) and send(2) on a local socket wait at most this long (SO_SNDTIMEO covers both).
void LimitWaits(int fd, int timeoutMs) {
    const timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    (void)::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

enum class Reach { Mine, OtherUser, Nobody, TimedOut };

// Connects fd to a; says who answers.
Reach Connect(int fd, const Address& a) {
    if (!a.valid())
        return Reach::Nobody;
    int result;
    do
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&a.addr), a.length);
    while (result != 0 && errno == EINTR);
    if (result != 0)
        return errno == EAGAIN || errno == EINPROGRESS ? Reach::TimedOut : Reach::Nobody;
    uid_t peer = 0;
    if (!instance::PeerUser(fd, &peer) || peer != ::getuid()) {
        qCWarning(lcPlatform) << "the single-instance channel is held by another user, uid" << peer;
        return Reach::OtherUser;
    }
    return Reach::Mine;
}

// Connects to the first place where something listens for the folder.
Reach ConnectToRunning(int* fdOut, const QString& programFolder, int timeoutMs) {
    Reach reach = Reach::Nobody;
    for (const Address& a :
         {instance::FolderSocket(programFolder), instance::AbstractSocket(programFolder)}) {
        if (!a.valid())
            continue;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return Reach::Nobody;
        LimitWaits(fd, timeoutMs);
        reach = Connect(fd, a);
        if (reach == Reach::Mine) {
            *fdOut = fd;
            return reach;
        }
        ::close(fd);
        if (reach != Reach::Nobody)
            return reach;
    }
    return reach;
}

int Listen(const Address& a) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a.addr), a.length) == 0 &&
        ::listen(fd, 16) == 0)
        return fd;
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
}

// The claim in the private folder: whoever holds the lock is the one; its socket is replaced
// (a crashed copy leaves one behind). -1 with *tried false when there is no private folder.
InstanceClaim ClaimInPrivateFolder(const QString& programFolder, bool* tried) {
    *tried = false;
    const Address a = instance::FolderSocket(programFolder);
    if (!a.valid())
        return InstanceClaim::NoChannel;
    const QByteArray lockPath = QFile::encodeName(instance::LockPath(programFolder));
    const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0)
        return InstanceClaim::NoChannel;
    *tried = true;
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(lock);
        return err == EWOULDBLOCK ? InstanceClaim::Running : InstanceClaim::NoChannel;
    }
    // The lock stays held for the life of the process.
    ::unlink(a.addr.sun_path);
    const int fd = Listen(a);
    if (fd < 0) {
        qCWarning(lcPlatform) << "single-instance socket" << a.addr.sun_path << strerror(errno);
        return InstanceClaim::NoChannel;
    }
    g_claim = fd;
    return InstanceClaim::Claimed;
}

InstanceClaim ClaimAbstractName(const QString& programFolder) {
    const Address a = instance::AbstractSocket(programFolder);
    const int fd = Listen(a);
    if (fd >= 0) {
        g_claim = fd;
        return InstanceClaim::Claimed;
    }
    if (errno != EADDRINUSE) {
        qCWarning(lcPlatform) << "single-instance bind:" << strerror(errno);
        return InstanceClaim::NoChannel;
    }
    // Taken: by a copy of ours, or by anyone else on the machine who knows the name.
    const auto probe = [&a] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return Reach::Nobody;
        LimitWaits(fd, kInstanceSendTimeoutMs);
        const Reach reach = Connect(fd, a);
        ::close(fd);
        return reach;
    };
    Reach reach = probe();
    // A copy starting at the same moment may have bound the name and not listen yet.
    for (int retry = 0; reach == Reach::Nobody && retry < 10; ++retry) {
        ::usleep(20000);
        reach = probe();
    }
    switch (reach) {
    case Reach::Mine:
    case Reach::TimedOut: // a copy of ours that is busy still holds it
        return InstanceClaim::Running;
    case Reach::OtherUser:
        return InstanceClaim::OtherUser;
    case Reach::Nobody:
        break;
    }
    return InstanceClaim::NoChannel;
}

} // namespace

InstanceClaim ClaimInstance(const QString& programFolder) {
    bool tried = false;
    const InstanceClaim claim = ClaimInPrivateFolder(programFolder, &tried);
    if (tried)
        return claim;
    return ClaimAbstractName(programFolder);
}

bool ClaimSingleInstance(const QString& programFolder) {
    return ClaimInstance(programFolder) != InstanceClaim::Running;
}

InstanceSend SendRequest(const QString& programFolder, const QByteArray& request, int timeoutMs) {
    int fd = -1;
    switch (ConnectToRunning(&fd, programFolder, timeoutMs)) {
    case Reach::Mine:
        break;
    case Reach::OtherUser:
        return InstanceSend::OtherUser;
    case Reach::TimedOut:
        return InstanceSend::TimedOut;
    case Reach::Nobody:
        return InstanceSend::NoInstance;
    }
    const QByteArray line = request + '\n';
    qsizetype done = 0;
    InstanceSend result = InstanceSend::Sent;
    while (done < line.size()) {
        const ssize_t n =
            ::send(fd, line.constData() + done, size_t(line.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            result = n < 0 && errno == EAGAIN ? InstanceSend::TimedOut : InstanceSend::NoInstance;
            break;
        }
        done += n;
    }
    ::close(fd);
    return result;
}

bool SendToRunningInstance(const QString& programFolder, const QByteArray& request) {
    return SendRequest(programFolder, request) == InstanceSend::Sent;
}

namespace {

bool PowerOfTen(quint64 n) {
    while (n >= 10 && n % 10 == 0)
        n /= 10;
    return n == 1;
}

// Refusals are logged once, then only counted (at 10, 100, 1000 …), so another user cannot
// grow the log by knocking.
void NoteRefusal(uid_t peer) {
    static quint64 refused = 0;
    ++refused;
    if (refused == 1)
        qCWarning(lcPlatform).nospace() << "single-instance request from another user (uid " << peer
                                        << ") refused; further refusals are only counted";
    else if (PowerOfTen(refused))
        qCWarning(lcPlatform) << refused << "single-instance requests from other users refused";
}

// Splits what a connection sends into lines; a line longer than a request can be is dropped
// whole, up to and with its end, never taken in pieces.
class RequestLines {
public:
    QList<QByteArray> take(const QByteArray& data) {
        QList<QByteArray> lines;
        qsizetype from = 0;
        while (from < data.size()) {
            const qsizetype nl = data.indexOf('\n', from);
            const qsizetype end = nl < 0 ? data.size() : nl;
            if (!m_dropping) {
                m_pending += QByteArrayView(data).sliced(from, end - from);
                if (m_pending.size() > kMaxRequest) {
                    m_pending.clear();
                    m_dropping = true;
                    qCWarning(lcPlatform) << "over-long single-instance request dropped";
                }
            }
            if (nl < 0)
                break;
            if (!m_dropping)
                lines << m_pending;
            m_pending.clear();
            m_dropping = false;
            from = nl + 1;
        }
        return lines;
    }

private:
    QByteArray m_pending;
    bool m_dropping = false;
};

} // namespace

void ServeInstanceRequests(std::function<void(const QByteArray& request)> handler) {
    static QPointer<QLocalServer> server;
    static int served = -1;
    if (g_claim < 0 || (server && served == g_claim))
        return;
    served = g_claim;
    server = new QLocalServer(QCoreApplication::instance());
    if (!server->listen(qintptr(g_claim))) {
        qCWarning(lcPlatform) << "single-instance channel:" << server->errorString();
        return;
    }
    QLocalServer* const current = server.data();
    QObject::connect(current, &QLocalServer::newConnection, current, [current, handler] {
        while (QLocalSocket* socket = current->nextPendingConnection()) {
            // The abstract fallback has no file permissions: anyone on the machine can
            // connect, so only this user's own processes are heard.
            uid_t peer = 0;
            if (!instance::PeerUser(int(socket->socketDescriptor()), &peer) || peer != ::getuid()) {
                NoteRefusal(peer);
                socket->abort();
                socket->deleteLater();
                continue;
            }
            QObject::connect(socket, &QLocalSocket::disconnected, socket,
                             &QLocalSocket::deleteLater);
            auto lines = std::make_shared<RequestLines>();
            const auto take = [socket, handler, lines] {
                for (const QByteArray& line : lines->take(socket->readAll())) {
                    // Served from the event loop: the handler may run one of its own (an
                    // animation), in which this socket can go.
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(), [handler, line] { handler(line); },
                        Qt::QueuedConnection);
                }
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

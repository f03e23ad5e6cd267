#include "platform/shell/ProcessSpawn.h"

#include "platform/core/Log.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

int openPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0)); // always close-on-exec
#else
    Q_UNUSED(pid);
    errno = ENOSYS;
    return -1;
#endif
}

#if !__GLIBC_PREREQ(2, 34)
// Without closefrom in the file actions: mark every descriptor above stderr close-on-exec.
void markDescriptorsCloseOnExec() {
    const QStringList fds =
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString& name : fds) {
        bool ok = false;
        const int fd = name.toInt(&ok);
        if (!ok || fd < 3)
            continue;
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}
#endif

} // namespace

void ReapWhenDone(pid_t pid) {
    if (pid <= 0)
        return;
    // The pidfd becomes readable when the child ends; the event loop then reaps it. This keeps
    // clear of SIGCHLD, which Qt's process code may own, and needs no thread per child.
    if (QAbstractEventDispatcher::instance(QThread::currentThread())) {
        const int fd = openPidfd(pid);
        if (fd >= 0) {
            auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
            QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, pid, fd] {
                int status = 0;
                if (::waitpid(pid, &status, WNOHANG) == 0)
                    return; // not yet; the pidfd stays readable only once it has ended
                notifier->setEnabled(false);
                notifier->deleteLater();
                ::close(fd);
            });
            return;
        }
    }
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

SpawnResult SpawnDetached(const QByteArray& program, const QList<QByteArray>& argv,
                          const QByteArray& workingFolder) {
    QList<QByteArray> args = argv;
    std::vector<char*> cargv;
    cargv.reserve(size_t(args.size()) + 1);
    for (QByteArray& a : args)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!workingFolder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.constData());
#if __GLIBC_PREREQ(2, 34)
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#else
    markDescriptorsCloseOnExec();
#endif

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    SpawnResult result;
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.constData(), &actions, &attr, cargv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        qCDebug(lcPlatform) << "spawn failed" << program << strerror(rc);
        result.error = rc;
        return result;
    }
    result.pid = pid;
    ReapWhenDone(pid);
    return result;
}

} // namespace platform

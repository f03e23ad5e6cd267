#include "platform/shell/ShellOpen.h"

#include "platform/core/Log.h"
#include "platform/shell/GioOpen.h"
#include "platform/shell/ProcessSpawn.h"
#include "platform/shell/SplitArguments.h"
#include "platform/shell/WindowShowWatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool isDirectory(const QByteArray& path) {
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

thread_local QString t_failureText;

// The system's text for err, kept for the failure box; returns code.
int failWith(int code, int err) {
    SetShellFailureText(QString::fromLocal8Bit(std::strerror(err)));
    return code;
}

// Why a path cannot be reached, as a shell code.
int codeForMissing(const QByteArray& path, int err) {
    switch (err) {
    case ENOENT: {
        const QByteArray parent = QFile::encodeName(QFileInfo(QFile::decodeName(path)).path());
        return failWith(isDirectory(parent) ? kShellFileNotFound : kShellPathNotFound, err);
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return failWith(kShellPathNotFound, err);
    case EACCES:
    case EPERM:
        return failWith(kShellAccessDenied, err);
    case ENOMEM:
        return failWith(kShellOutOfMemory, err);
    default:
        return failWith(kShellOtherFailure, err);
    }
}

// Why an exec of an existing file failed, as a shell code. What the table has no word for
// (an argument list too long, an I/O error) keeps the system's own message.
int codeForSpawn(int err) {
    switch (err) {
    case ENOENT: // the file is there, so its interpreter or loader is not
    case ENOEXEC:
    case ELIBBAD:
    case EISDIR:
        return failWith(kShellBadFormat, err);
    case EACCES:
    case EPERM:
        return failWith(kShellAccessDenied, err);
    case ENOMEM:
    case EAGAIN:
    case EMFILE:
    case ENFILE:
        return failWith(kShellOutOfMemory, err);
    case ETXTBSY:
        return failWith(kShellSharingViolation, err);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return failWith(kShellPathNotFound, err);
    default:
        return failWith(kShellOtherFailure, err);
    }
}

// The first bytes mark a program: an ELF image or a script naming its interpreter.
enum class Kind { Program, NotProgram, Unreadable };
Kind sniff(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Kind::Unreadable;
    char head[4] = {};
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    if (n >= 4 && head[0] == 0x7f && head[1] == 'E' && head[2] == 'L' && head[3] == 'F')
        return Kind::Program;
    if (n >= 2 && head[0] == '#' && head[1] == '!')
        return Kind::Program;
    return Kind::NotProgram;
}

// An executable regular file of that name in a folder of PATH.
QString findOnPath(const QString& name) {
    const QList<QByteArray> dirs = qgetenv("PATH").split(':');
    for (const QByteArray& dir : dirs) {
        if (dir.isEmpty() || dir.at(0) != '/')
            continue; // a relative entry would make the answer depend on our working folder
        const QByteArray candidate = dir + '/' + QFile::encodeName(name);
        struct stat st;
        if (::stat(candidate.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.constData(), X_OK) == 0)
            return QFile::decodeName(candidate);
    }
    return {};
}

bool looksLikeUri(const QString& text) {
    // At least two characters of scheme, so a drive letter such as C: stays a path.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return re.match(text).hasMatch();
}

int spawnProgram(const QString& program, const QString& argv0, const QString& parameters,
                 const QString& directory, WindowShowWatcher* watcher) {
    QList<QByteArray> argv{QFile::encodeName(argv0)};
    for (const QString& a : SplitArguments(parameters))
        argv << a.toLocal8Bit();
    const SpawnResult r =
        SpawnDetached(QFile::encodeName(program), argv, QFile::encodeName(directory));
    if (r.error != 0)
        return codeForSpawn(r.error);
    if (watcher)
        watcher->setProcessId(r.pid);
    return kShellOk;
}

int openFile(const QString& file, const QString& parameters, const QString& directory,
             WindowShowWatcher* watcher) {
    if (file.isEmpty())
        return kShellFileNotFound;
    if (!directory.isEmpty()) {
        const QByteArray dir = QFile::encodeName(directory);
        struct stat st;
        if (::stat(dir.constData(), &st) != 0)
            return failWith(errno == EACCES ? kShellAccessDenied : kShellPathNotFound, errno);
        if (!S_ISDIR(st.st_mode))
            return failWith(kShellPathNotFound, ENOTDIR);
        if (::access(dir.constData(), X_OK) != 0)
            return failWith(kShellAccessDenied, errno);
    }

    const LaunchedPid launched = [watcher = QPointer<WindowShowWatcher>(watcher)](qint64 pid) {
        if (watcher)
            watcher->setProcessId(pid);
    };

    QString path = file;
    if (looksLikeUri(file)) {
        const QUrl url(file);
        if (!url.isLocalFile())
            return OpenUri(file, directory, launched);
        path = url.toLocalFile();
    }
    if (!path.contains(QLatin1Char('/'))) {
        const QString onPath = findOnPath(path);
        if (!onPath.isEmpty())
            return spawnProgram(onPath, path, parameters, directory, watcher);
    }
    if (QDir::isRelativePath(path))
        path = QDir(directory.isEmpty() ? QDir::currentPath() : directory).absoluteFilePath(path);

    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::stat(native.constData(), &st) != 0)
        return codeForMissing(native, errno);
    if (S_ISDIR(st.st_mode))
        return OpenWithDefaultApplication(path, directory, launched);
    if (S_ISREG(st.st_mode)) {
        if (path.endsWith(QLatin1String(".desktop")))
            return LaunchDesktopFile(path, SplitArguments(parameters), directory, launched);
        const bool executable = ::access(native.constData(), X_OK) == 0;
        const Kind kind = sniff(native);
        if (executable && kind != Kind::NotProgram)
            return spawnProgram(path, file, parameters, directory, watcher);
        if (!executable && kind == Kind::Program)
            return kShellAccessDenied; // a program we may not run
    }
    return OpenWithDefaultApplication(path, directory, launched);
}

} // namespace

QString LastShellFailureText() {
    return t_failureText;
}

void SetShellFailureText(const QString& text) {
    t_failureText = text;
}

int ShellOpen(const QString& file, const QString& parameters, const QString& directory,
              ShowCommand show) {
    // The watcher must see the window list before the program can add to it.
    WindowShowWatcher* watcher = WindowShowWatcher::create(show);
    SetShellFailureText(QString());
    const int code = openFile(file, parameters, directory, watcher);
    qCDebug(lcPlatform) << "open" << file << parameters << directory << qint32(show) << "->"
                        << code;
    if (watcher) {
        if (code > 32)
            watcher->startTimeout();
        else
            delete watcher;
    }
    return code;
}

} // namespace platform

#include "TestSupport.h"
#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every file of the folder with its size and modification time.
QStringList Snapshot(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        out << QStringLiteral("%1 %2 %3")
                   .arg(fi.fileName())
                   .arg(fi.size())
                   .arg(fi.lastModified().toMSecsSinceEpoch());
    }
    out.sort();
    return out;
}

// Connects to the claim of the running user's folder from a child process that runs as another
// user, and sends one request. The child's exit code: 0 sent, 1 no connection, 2 no switch.
int SendAsAnotherUser(const QString& folder, const QByteArray& line) {
    const QByteArray name =
        "kurolo-" + QByteArray::number(quint64(getuid())) + '-' +
        QCryptographicHash::hash(QDir::cleanPath(folder).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path + 1, name.constData(), size_t(name.size()));
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    const pid_t child = fork();
    if (child == 0) {
        // Only system calls from here: the child of a threaded process.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) != 0)
            _exit(1);
        const bool sent = send(fd, line.constData(), size_t(line.size()), 0) == line.size();
        _exit(sent ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // First: the process's first claim is the one served.
    void requestsAreTakenFromThisUserOnly();
    void claimIsPerProgramFolder();
    void secondStartEndsAtOnceTouchingNothing();
};

void TestSingleInstance::requestsAreTakenFromThisUserOnly() {
    if (getuid() != 0)
        QSKIP("needs root to send as another user");
    QTemporaryDir folder;
    QVERIFY(platform::ClaimSingleInstance(folder.path()));
    QByteArrayList heard;
    platform::ServeInstanceRequests([&heard](const QByteArray& request) { heard << request; });

    QCOMPARE(SendAsAnotherUser(folder.path(), "show\n"), 0);
    QVERIFY(platform::SendToRunningInstance(folder.path(), "mine"));
    QTRY_COMPARE(heard.size(), 1);
    QTest::qWait(200);
    QCOMPARE(heard, QByteArrayList{"mine"});
}

void TestSingleInstance::claimIsPerProgramFolder() {
    QTemporaryDir a, b;
    QVERIFY(platform::ClaimSingleInstance(a.path()));
    QVERIFY(!platform::ClaimSingleInstance(a.path()));
    QVERIFY(platform::ClaimSingleInstance(b.path()));
}

// The real program, run twice from a program folder of its own.
void TestSingleInstance::secondStartEndsAtOnceTouchingNothing() {
    ScopedProgramFolder folder(false);
    const QString exe = folder.file("Kurolo");
    QVERIFY(QFile::copy(BuiltProgramFolder() + "/Kurolo", exe));
    QVERIFY(QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner));

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(exe, {});
    QVERIFY(first.waitForStarted());
    // Ready once the first start has written its defaults.
    QTRY_VERIFY_WITH_TIMEOUT(
        ReadAll(folder.file("krl.ini")).contains("boolMouseCenteringMouseOnly"), 30000);
    const QStringList before = Snapshot(folder.path());

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(exe, {});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput(), QByteArray());

    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(Snapshot(folder.path()), before);

    first.kill();
    QVERIFY(first.waitForFinished(10000));
    // The claim ends with the process: the next start runs.
    QProcess third;
    third.start(exe, {});
    QVERIFY(third.waitForStarted());
    QVERIFY(!third.waitForFinished(1500));
    third.kill();
    QVERIFY(third.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

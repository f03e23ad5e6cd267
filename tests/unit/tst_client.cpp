// The command "kurolo": --show reaches the launcher that runs from its folder, and everything
// else becomes the program beside it with the arguments as they were and its exit code.
#include "TestSupport.h"
#include "platform/core/InstanceEndpoint.h"
#include "platform/core/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// In place of the program: writes each argument as [arg] to $KUROLO_TEST_ARGS, ends with 3.
const QByteArray kRecordingProgram = "#!/bin/sh\n"
                                     ": > \"$KUROLO_TEST_ARGS\"\n"
                                     "for a; do printf '[%s]\\n' \"$a\" >> \"$KUROLO_TEST_ARGS\"; "
                                     "done\n"
                                     "exit 3\n";
constexpr int kProgramExit = 3;

const QFile::Permissions kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A program folder holding the built client.
class ClientFolder {
public:
    explicit ClientFolder(const QString& name) : m_path(m_root.filePath(name)) {
        QDir().mkpath(m_path);
        m_path = QFileInfo(m_path).canonicalFilePath();
        m_ok = QFile::copy(BuiltProgramFolder() + QStringLiteral("/kurolo"), client()) &&
               QFile::setPermissions(client(), kExecutable);
    }
    bool ok() const { return m_ok; }
    QString path() const { return m_path; }
    QString client() const { return m_path + QStringLiteral("/kurolo"); }
    QString program() const { return m_path + QStringLiteral("/Kurolo"); }
    QString scratch(const QString& name) const { return m_root.filePath(name); }
    bool addProgram(QFile::Permissions permissions = kExecutable) {
        return WriteAll(program(), kRecordingProgram) &&
               QFile::setPermissions(program(), permissions);
    }
    // What the program was started with; empty when it was not started.
    QStringList programArguments() const {
        const QByteArray text = ReadAll(scratch(QStringLiteral("args")));
        QStringList lines = QString::fromUtf8(text).split(u'\n');
        lines.removeLast();
        return lines;
    }
    bool programStarted() const { return QFile::exists(scratch(QStringLiteral("args"))); }

    struct Run {
        int exitCode = -1;
        QByteArray out, err;
    };
    Run run(const QStringList& arguments, const QString& command = QString()) {
        QFile::remove(scratch(QStringLiteral("args")));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KUROLO_TEST_ARGS"), scratch(QStringLiteral("args")));
        p.setProcessEnvironment(env);
        p.start(command.isEmpty() ? client() : command, arguments);
        if (!p.waitForFinished(15000) || p.exitStatus() != QProcess::NormalExit)
            return {};
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }

private:
    QTemporaryDir m_root;
    QString m_path;
    bool m_ok = false;
};

// A listener on the fallback name of folder, made as user; -1 when it cannot be.
int ListenOnFallbackName(const QString& folder, uid_t user, int backlog) {
    const platform::instance::Address a = platform::instance::AbstractSocket(folder);
    if (user != geteuid() && seteuid(user) != 0)
        return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && (::bind(fd, reinterpret_cast<const sockaddr*>(&a.addr), a.length) != 0 ||
                    ::listen(fd, backlog) != 0)) {
        ::close(fd);
        fd = -1;
    }
    if (geteuid() != getuid() && seteuid(getuid()) != 0)
        return -1;
    return fd;
}

// Every connection waiting on a listener, read: what was sent to it.
QByteArray TakeQueued(int listener) {
    QByteArray all;
    (void)fcntl(listener, F_SETFL, O_NONBLOCK);
    for (int c; (c = ::accept(listener, nullptr, nullptr)) >= 0;) {
        char buffer[256];
        for (ssize_t n; (n = ::recv(c, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
            all.append(buffer, n);
        ::close(c);
    }
    return all;
}

} // namespace

class TestClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showReachesTheRunningLauncher_data();
    void showReachesTheRunningLauncher();
    void squatterOfAnotherUserIsToldNothing();
    void launcherNotServingTimesOut();
    void everythingElseBecomesTheProgram_data();
    void everythingElseBecomesTheProgram();
    void programThatCannotStartIsReported_data();
    void programThatCannotStartIsReported();
};

void TestClient::showReachesTheRunningLauncher_data() {
    QTest::addColumn<bool>("runtimeFolder");
    QTest::newRow("socket in the runtime folder") << true;
    QTest::newRow("fallback name") << false;
}

// The launcher's side is the program's own: its claim and request channel, here in the test.
void TestClient::showReachesTheRunningLauncher() {
    QFETCH(bool, runtimeFolder);
    QTemporaryDir runtime;
    QVERIFY(QFile::setPermissions(runtime.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    if (runtimeFolder)
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    else
        qunsetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] {
        if (oldRuntime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", oldRuntime);
    });
    // The folder's name goes into the channel's name as UTF-8, as the program gives it.
    ClientFolder folder(QStringLiteral("プログラム フォルダ"));
    QVERIFY(folder.ok());
    QVERIFY(folder.addProgram());
    QCOMPARE(platform::ClaimInstance(folder.path()), platform::InstanceClaim::Claimed);
    QCOMPARE(QFile::exists(runtime.path() + "/kurolo"), runtimeFolder);
    QList<QByteArray> requests;
    platform::ServeInstanceRequests([&](const QByteArray& request) { requests << request; });

    ClientFolder::Run r = folder.run({QStringLiteral("--show")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out + r.err, QByteArray());
    QTRY_COMPARE(requests, QList<QByteArray>{"show"});
    QVERIFY(!folder.programStarted());

    // Started through a link elsewhere, as the installed bin/kurolo is.
    const QString link = folder.scratch(QStringLiteral("kurolo"));
    QVERIFY(QFile::link(folder.client(), link));
    QCOMPARE(folder.run({QStringLiteral("--show")}, link).exitCode, 0);
    QTRY_COMPARE(requests.size(), 2);
    QVERIFY(!folder.programStarted());

    // Only --show goes to the channel; the program answers the rest.
    r = folder.run({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, kProgramExit);
    QCOMPARE(folder.programArguments(), QStringList{QStringLiteral("[--help]")});
    QTest::qWait(100);
    QCOMPARE(requests.size(), 2);
}

// Another user took the fallback name first: it is told nothing, and the program starts as if
// no launcher ran.
void TestClient::squatterOfAnotherUserIsToldNothing() {
    if (getuid() != 0)
        QSKIP("needs root to listen as another user");
    ClientFolder folder(QStringLiteral("kurolo"));
    QVERIFY(folder.ok());
    QVERIFY(folder.addProgram());
    const int squatter = ListenOnFallbackName(folder.path(), 65534, 16);
    QVERIFY(squatter >= 0);
    const ClientFolder::Run r = folder.run({QStringLiteral("--show")});
    QCOMPARE(r.exitCode, kProgramExit);
    QCOMPARE(folder.programArguments(), QStringList{QStringLiteral("[--show]")});
    QVERIFY2(r.err.contains("held by another user; nothing was handed over"), r.err.constData());
    QCOMPARE(TakeQueued(squatter), QByteArray());
    ::close(squatter);
}

// A launcher that does not serve its channel (a start-up box is open) fills its queue; the
// client gives up after its time and says so.
void TestClient::launcherNotServingTimesOut() {
    ClientFolder folder(QStringLiteral("kurolo"));
    QVERIFY(folder.ok());
    QVERIFY(folder.addProgram());
    const int listener = ListenOnFallbackName(folder.path(), getuid(), 0);
    QVERIFY(listener >= 0);
    // One connection waiting fills a queue of none.
    const platform::instance::Address a = platform::instance::AbstractSocket(folder.path());
    const int waiting = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    QCOMPARE(::connect(waiting, reinterpret_cast<const sockaddr*>(&a.addr), a.length), 0);
    const ClientFolder::Run r = folder.run({QStringLiteral("--show")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith("kurolo: ") && r.err.contains("did not take the request"),
             r.err.constData());
    QVERIFY(!folder.programStarted());
    ::close(waiting);
    ::close(listener);
}

void TestClient::everythingElseBecomesTheProgram_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain start") << QStringList{};
    QTest::newRow("--show without a launcher") << QStringList{"--show"};
    QTest::newRow("--show and more") << QStringList{"--show", "--bogus"};
    QTest::newRow("--version") << QStringList{"--version"};
    QTest::newRow("arguments as they are") << QStringList{"", "a b", "$HOME", "*", "--show"};
}

// No launcher listens for this folder; the program's exit code is the command's.
void TestClient::everythingElseBecomesTheProgram() {
    QFETCH(QStringList, arguments);
    ClientFolder folder(QStringLiteral("kurolo"));
    QVERIFY(folder.ok());
    QVERIFY(folder.addProgram());
    const ClientFolder::Run r = folder.run(arguments);
    QCOMPARE(r.exitCode, kProgramExit);
    QStringList expected;
    for (const QString& a : arguments)
        expected << u'[' + a + u']';
    QVERIFY(folder.programStarted());
    QCOMPARE(folder.programArguments(), expected);
    QCOMPARE(r.err, QByteArray());
}

void TestClient::programThatCannotStartIsReported_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("missing, --show without a launcher") << false << QStringList{"--show"} << 127;
    QTest::newRow("not executable") << true << QStringList{} << 126;
}

void TestClient::programThatCannotStartIsReported() {
    QFETCH(bool, present);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    ClientFolder folder(QStringLiteral("kurolo"));
    QVERIFY(folder.ok());
    if (present)
        QVERIFY(folder.addProgram(QFile::ReadOwner | QFile::WriteOwner));
    const ClientFolder::Run r = folder.run(arguments);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.startsWith("kurolo: ") && r.err.contains(folder.program().toUtf8()),
             r.err.constData());
    QVERIFY(!folder.programStarted());
}

QTEST_GUILESS_MAIN(TestClient)
#include "tst_client.moc"

#include "TestSupport.h"
#include "platform/core/InstanceEndpoint.h"
#include "platform/core/SingleInstance.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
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

// Messages of the platform's category that contain text, counted while it lives.
class LogCounter {
public:
    explicit LogCounter(const char* text) {
        s_text = text;
        s_count = 0;
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) {
                if (message.contains(QLatin1String(s_text)))
                    ++s_count;
            });
    }
    ~LogCounter() { qInstallMessageHandler(m_previous); }
    int count() const { return s_count; }

private:
    static inline const char* s_text = nullptr;
    static inline int s_count = 0;
    QtMessageHandler m_previous;
};

// Another user's process listening on the fallback name of folder, as a squatter would: the
// socket takes the identity in effect at its listen().
int ListenAsAnotherUser(const QString& folder) {
    const platform::instance::Address a = platform::instance::AbstractSocket(folder);
    if (seteuid(65534) != 0)
        return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && (::bind(fd, reinterpret_cast<const sockaddr*>(&a.addr), a.length) != 0 ||
                    ::listen(fd, 16) != 0)) {
        ::close(fd);
        fd = -1;
    }
    return seteuid(0) == 0 ? fd : -1;
}

// A runtime folder of the test's own, in place of the session's, while it lives.
class ScopedRuntimeFolder {
public:
    ScopedRuntimeFolder() : m_old(qgetenv("XDG_RUNTIME_DIR")) {
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    ~ScopedRuntimeFolder() {
        if (m_old.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", m_old);
    }
    QString path() const { return m_dir.path(); }

private:
    QByteArray m_old;
    QTemporaryDir m_dir;
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // First: the process's first claim is the one served.
    void requestsAreTakenFromThisUserOnly();
    void claimIsPerProgramFolder();
    void secondStartEndsAtOnceTouchingNothing();
    void overLongLineIsDroppedWhole();
    void privateFolderIsTheChannel();
    void privateFolderOthersCanEnterIsNotUsed_data();
    void privateFolderOthersCanEnterIsNotUsed();
    void squattedNameMeansStartingNormally();
};

void TestSingleInstance::requestsAreTakenFromThisUserOnly() {
    if (getuid() != 0)
        QSKIP("needs root to send as another user");
    QTemporaryDir folder;
    QVERIFY(platform::ClaimSingleInstance(folder.path()));
    QByteArrayList heard;
    platform::ServeInstanceRequests([&heard](const QByteArray& request) { heard << request; });

    // The peer's identity is the one in effect at its connect: the same name, sent as another
    // user.
    QCOMPARE(seteuid(65534), 0);
    const bool sentAsAnother = platform::SendToRunningInstance(folder.path(), "show");
    QCOMPARE(seteuid(0), 0);
    QVERIFY(sentAsAnother);
    QVERIFY(platform::SendToRunningInstance(folder.path(), "mine"));
    QTRY_COMPARE(heard.size(), 1);
    QTest::qWait(200);
    QCOMPARE(heard, QByteArrayList{"mine"});

    // Knocking again and again: the first refusal is logged, the rest only counted.
    LogCounter refusals("refused");
    QCOMPARE(seteuid(65534), 0);
    for (int i = 0; i < 11; ++i)
        (void)platform::SendToRunningInstance(folder.path(), "show");
    QCOMPARE(seteuid(0), 0);
    QVERIFY(platform::SendToRunningInstance(folder.path(), "after"));
    QTRY_COMPARE(heard.size(), 2);
    QCOMPARE(refusals.count(), 1); // the tenth refusal; the first was before the counter
}

// A line longer than a request can be is not taken in pieces.
void TestSingleInstance::overLongLineIsDroppedWhole() {
    QTemporaryDir folder;
    QVERIFY(platform::ClaimSingleInstance(folder.path()));
    QByteArrayList heard;
    platform::ServeInstanceRequests([&heard](const QByteArray& request) { heard << request; });
    const platform::instance::Address a = platform::instance::AbstractSocket(folder.path());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(fd >= 0);
    QCOMPARE(::connect(fd, reinterpret_cast<const sockaddr*>(&a.addr), a.length), 0);
    const QByteArray lines = QByteArray(300, 's') + "show\n" + QByteArray(256, 'x') + "\nshow\n";
    QCOMPARE(::send(fd, lines.constData(), size_t(lines.size()), 0), ssize_t(lines.size()));
    QTRY_COMPARE(heard.size(), 2);
    ::close(fd);
    QTest::qWait(100);
    QCOMPARE(heard, (QByteArrayList{QByteArray(256, 'x'), "show"}));
}

// With a runtime folder the channel is a socket there, in a folder only this user can enter.
void TestSingleInstance::privateFolderIsTheChannel() {
    ScopedRuntimeFolder runtime;
    QTemporaryDir folder;
    QCOMPARE(platform::ClaimInstance(folder.path()), platform::InstanceClaim::Claimed);
    const QString channel = runtime.path() + "/kurolo";
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(channel).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);
    const QString socket = platform::instance::FolderSocketPath(folder.path());
    QVERIFY(socket.startsWith(channel + '/'));
    QCOMPARE(::lstat(QFile::encodeName(socket).constData(), &st), 0);
    QVERIFY(S_ISSOCK(st.st_mode));
    QCOMPARE(platform::ClaimInstance(folder.path()), platform::InstanceClaim::Running);
    QByteArrayList heard;
    platform::ServeInstanceRequests([&heard](const QByteArray& request) { heard << request; });
    QCOMPARE(platform::SendRequest(folder.path(), "show"), platform::InstanceSend::Sent);
    QTRY_COMPARE(heard, QByteArrayList{"show"});

    // A squatter on the fallback name changes nothing: it is never asked.
    if (getuid() == 0) {
        QTemporaryDir other;
        const int squatter = ListenAsAnotherUser(other.path());
        QVERIFY(squatter >= 0);
        QCOMPARE(platform::ClaimInstance(other.path()), platform::InstanceClaim::Claimed);
        ::close(squatter);
    }
}

void TestSingleInstance::privateFolderOthersCanEnterIsNotUsed_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<bool>("link");
    QTest::newRow("open to others") << 0755 << false << false;
    QTest::newRow("a link to a folder") << 0700 << false << true;
    QTest::newRow("another user's") << 0700 << true << false;
}

// Such a folder could be read or replaced by someone else: the fallback name is used instead.
void TestSingleInstance::privateFolderOthersCanEnterIsNotUsed() {
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    QFETCH(bool, link);
    if (otherOwner && getuid() != 0)
        QSKIP("needs root to give the folder to another user");
    ScopedRuntimeFolder runtime;
    const QByteArray channel = QFile::encodeName(runtime.path() + "/kurolo");
    const QByteArray real = link ? QFile::encodeName(runtime.path() + "/elsewhere") : channel;
    QCOMPARE(::mkdir(real.constData(), mode_t(mode)), 0);
    QCOMPARE(::chmod(real.constData(), mode_t(mode)), 0);
    if (link)
        QCOMPARE(::symlink(real.constData(), channel.constData()), 0);
    if (otherOwner)
        QCOMPARE(::chown(real.constData(), 65534, 65534), 0);
    QVERIFY(platform::instance::PrivateFolder().isEmpty());
    QTemporaryDir folder;
    QCOMPARE(platform::ClaimInstance(folder.path()), platform::InstanceClaim::Claimed);
    QCOMPARE(QDir(QFile::decodeName(real)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(platform::ClaimInstance(folder.path()), platform::InstanceClaim::Running);
}

// Another user bound the fallback name first: the program starts all the same and says so, and
// a summons is never handed to the squatter.
void TestSingleInstance::squattedNameMeansStartingNormally() {
    if (getuid() != 0)
        QSKIP("needs root to listen as another user");
    ScopedProgramFolder folder(false);
    const QString exe = folder.file("Kurolo");
    QVERIFY(QFile::copy(BuiltProgramFolder() + "/Kurolo", exe));
    QVERIFY(QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner));
    const QString canonical = QFileInfo(folder.path()).canonicalFilePath();
    const int squatter = ListenAsAnotherUser(canonical);
    QVERIFY(squatter >= 0);
    QCOMPARE(platform::ClaimInstance(canonical), platform::InstanceClaim::OtherUser);
    QCOMPARE(platform::SendRequest(canonical, "show"), platform::InstanceSend::OtherUser);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    program.setProcessEnvironment(env);
    program.start(exe, {QStringLiteral("--show")});
    QVERIFY(program.waitForStarted());
    // It runs (the first-run question waits for an answer) instead of ending at once.
    QVERIFY(!program.waitForFinished(3000));
    QVERIFY2(program.readAllStandardError().contains("held by another user"),
             "no word about the squatted channel");
    program.kill();
    QVERIFY(program.waitForFinished(10000));
    // The squatter was asked who it is, and told nothing.
    QVERIFY(fcntl(squatter, F_SETFL, O_NONBLOCK) == 0);
    int probes = 0;
    for (int c; (c = ::accept(squatter, nullptr, nullptr)) >= 0; ++probes) {
        char byte;
        QCOMPARE(::recv(c, &byte, 1, 0), ssize_t(0));
        ::close(c);
    }
    QVERIFY(probes > 0);
    ::close(squatter);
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

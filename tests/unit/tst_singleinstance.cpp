#include "TestSupport.h"
#include "platform/core/SingleInstance.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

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

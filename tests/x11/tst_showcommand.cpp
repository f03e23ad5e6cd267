// Show commands under a real window manager: the started program's first window is maximised
// or minimised; a window of another program that appears meanwhile is left alone.
#include "TestSupport.h"
#include "platform/shell/ShellOpen.h"
#include "platform/x11/XConnection.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <csignal>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* connection() {
    return platform::AppXConnection();
}

xcb_atom_t atom(const char* name) {
    return platform::XConnection::app()->intern(name);
}

// Reads up to 64 values of 32 bits. A missing property, another format or a failed request gives
// an empty list, so callers need no error path.
QList<quint32> property32(quint32 window, const char* name) {
    QList<quint32> values;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        connection(), xcb_get_property(connection(), 0, window, atom(name), XCB_ATOM_ANY, 0, 64),
        nullptr);
    if (r && r->format == 32) {
        const auto* v = static_cast<const quint32*>(xcb_get_property_value(r));
        // The length is in bytes: 8 bytes make two values.
        for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i)
            values << v[i];
    }
    // The caller owns an xcb reply and frees it; free() accepts the null of a failed request.
    free(r);
    return values;
}

// Both directions must be set; a window maximised only in height or only in width does not count.
bool maximised(quint32 w) {
    const QList<quint32> state = property32(w, "_NET_WM_STATE");
    return state.contains(atom("_NET_WM_STATE_MAXIMIZED_VERT")) &&
           state.contains(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

bool iconic(quint32 w) {
    // 3 is the iconic state in the ICCCM. Without the property value(0) gives 0, so such a window
    // is neither iconic nor normal.
    return property32(w, "WM_STATE").value(0) == 3;
}

bool normalAndShown(quint32 w) {
    // 1 is the normal state, which a maximised window has too, hence the second test.
    return property32(w, "WM_STATE").value(0) == 1 && !maximised(w);
}

// The client: one plain top-level window; it records its process and window.
int runClient(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("client"));
    w.resize(320, 200);
    w.show();
    // Written as "pid window", the two fields that waitForClient() splits at the space.
    WriteAll(QString::fromLocal8Bit(qgetenv("KUROLO_RECORD")),
             QByteArray::number(getpid()) + ' ' + QByteArray::number(quint64(w.winId())));
    // Ends the client after a minute, so that it does not linger when a failed check skips the
    // kill.
    QTimer::singleShot(60000, &app, &QApplication::quit);
    return app.exec();
}

// Zeros mean that no usable record was read; showCommands() checks the windows for that.
struct Client {
    qint64 pid = 0;
    quint32 window = 0;
};

Client waitForClient(const QString& record) {
    Client c;
    // On failure the macro does a bare return, which a function returning Client cannot hold, so
    // the lambda takes it. After a timeout the code runs on and yields zeros.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!ReadAll(record).isEmpty(), 15000); }();
    const QList<QByteArray> f = ReadAll(record).split(' ');
    if (f.size() == 2) {
        c.pid = f[0].toLongLong();
        c.window = quint32(f[1].toULongLong());
    }
    return c;
}

} // namespace

// Starts this executable twice as a client: once through ShellOpen() with the show command under
// test, once through QProcess as the unrelated program. Each client writes its process and window
// to its own file, and the window manager's properties then tell which window was changed.
class TestShowCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showCommands_data();
    void showCommands();
};

void TestShowCommand::showCommands_data() {
    QTest::addColumn<int>("showCmd");
    QTest::newRow("normal") << 1;
    QTest::newRow("maximised") << 3;
    QTest::newRow("minimised") << 6;
    QTest::newRow("shown minimised") << 2;
}

void TestShowCommand::showCommands() {
    QFETCH(int, showCmd);
    // The checks read X11 properties, so another Qt platform could not satisfy them.
    QVERIFY(QGuiApplication::platformName() == QLatin1String("xcb"));
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours"));
    const QString theirs = dir.filePath(QStringLiteral("theirs"));
    // The client started by ShellOpen() gets its record path from this process's environment; the
    // other one gets a changed copy, which keeps the two records apart.
    qputenv("KUROLO_RECORD", ours.toLocal8Bit());
    QVERIFY(platform::ShellOpen(QCoreApplication::applicationFilePath(),
                                QStringLiteral("--client-window"), dir.path(),
                                platform::ShowCommand(showCmd)) > 32);
    // Another program's window, mapped while ours is awaited.
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KUROLO_RECORD"), theirs);
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--client-window")});

    const Client mine = waitForClient(ours);
    const Client another = waitForClient(theirs);
    QVERIFY(mine.window && another.window);
    switch (showCmd) {
    case 3:
        QTRY_VERIFY_WITH_TIMEOUT(maximised(mine.window), 10000);
        break;
    case 2:
    case 6:
        QTRY_VERIFY_WITH_TIMEOUT(iconic(mine.window), 10000);
        break;
    default:
        QTRY_VERIFY_WITH_TIMEOUT(normalAndShown(mine.window), 10000);
        // A new window may be normal before a late change reaches it, so the state is checked
        // again after a second.
        QTest::qWait(1000);
        QVERIFY(normalAndShown(mine.window));
    }
    QTRY_VERIFY_WITH_TIMEOUT(normalAndShown(another.window), 10000);
    // Likewise, the other window must still be untouched a little later.
    QTest::qWait(300);
    QVERIFY(normalAndShown(another.window));

    ::kill(pid_t(mine.pid), SIGTERM);
    other.kill();
    // Reaps the process before the QProcess is destroyed.
    other.waitForFinished();
}

int main(int argc, char** argv) {
    // Decided before any QApplication exists, so each role creates just one and the test library
    // never sees the switch. This is why QTEST_MAIN is not used.
    if (argc > 1 && qstrcmp(argv[1], "--client-window") == 0)
        return runClient(argc, argv);
    QApplication app(argc, argv);
    TestShowCommand test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_showcommand.moc"

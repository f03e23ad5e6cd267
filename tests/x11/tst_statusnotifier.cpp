// The real program where the desktop hosts tray icons over D-Bus: a private session bus with a
// StatusNotifierWatcher and host of the test's own, no XEmbed tray. The item the program
// registers shows the ring on its single activation and opens the tray menu on its context
// request.
#include "TestSupport.h"
#include "XTestClient.h"
#include "model/ItemFile.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <xcb/shape.h>

// The watcher a desktop's panel provides, with its host already there.
class Watcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    QStringList items() const { return m_items; }
    // True from the start, so a program that asks for a host before it registers its item finds
    // one.
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList m_items;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        // A service name, or an object path on the caller's connection.
        const QString item = service.startsWith('/') ? message.service() : service;
        // With the argument "/StatusNotifierItem" from connection :1.5, the list gets ":1.5" and
        // the path is dropped; CallItem supplies its own fixed path. Entries are appended without
        // a duplicate check, so a second registration would raise the count the test waits on.
        m_items << item;
        Q_EMIT StatusNotifierItemRegistered(item);
    }
    void RegisterStatusNotifierHost(const QString&) {}

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();
};

class TestStatusNotifier : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void activationShowsRingAndContextOpensMenu();

private:
    bool Viewable(xcb_window_t w);
    bool ShapeEmpty(xcb_window_t w);
    QList<quint32> VisibleWindows(qint64 pid);
    bool CallItem(const QString& method);

    QProcess m_bus;
    // Read from the daemon's output in initTestCase and passed to the program through its
    // environment, which puts both on the same bus.
    QString m_address;
    std::unique_ptr<QDBusConnection> m_connection;
    Watcher m_watcher;
    std::unique_ptr<XTestClient> m_x;
};

void TestStatusNotifier::initTestCase() {
    m_x = std::make_unique<XTestClient>();
    QVERIFY(m_x->ok());
    // Without forking, the daemon stays the direct child that cleanupTestCase terminates.
    // Descriptor 1 is standard output, where QProcess can read the address.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"),
                 QStringLiteral("--print-address=1")});
    QVERIFY(m_bus.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 10000);
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    m_connection = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(m_address, QStringLiteral("watcher")));
    QVERIFY(m_connection->isConnected());
    // The object is exported before the service name is claimed, so a client that sees the name
    // appear can call it at once.
    QVERIFY(m_connection->registerObject(QStringLiteral("/StatusNotifierWatcher"), &m_watcher,
                                         QDBusConnection::ExportAllContents));
    QVERIFY(m_connection->registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
}

void TestStatusNotifier::cleanupTestCase() {
    // The held connection object is released before the connection is closed by the name it was
    // opened under.
    m_connection.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
    m_bus.terminate();
    m_bus.waitForFinished();
}

bool TestStatusNotifier::Viewable(xcb_window_t w) {
    return m_x->viewable(w);
}

// A window can be mapped and still show nothing when its bounding shape has no rectangles. A
// failed request gives a null reply, which counts as empty, and freeing null does nothing.
bool TestStatusNotifier::ShapeEmpty(xcb_window_t w) {
    auto* r = xcb_shape_get_rectangles_reply(
        m_x->c(), xcb_shape_get_rectangles(m_x->c(), w, XCB_SHAPE_SK_BOUNDING), nullptr);
    const bool empty = !r || xcb_shape_get_rectangles_rectangles_length(r) == 0;
    free(r);
    return empty;
}

QList<quint32> TestStatusNotifier::VisibleWindows(qint64 pid) {
    return XdotoolSearch(QStringLiteral("--onlyvisible --pid %1").arg(pid));
}

// Needs a registered item: with an empty list, value(0) gives an empty service name. Both methods
// used here take two integers, a screen x and y. An error reply or a 5 second timeout returns
// false.
bool TestStatusNotifier::CallItem(const QString& method) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_watcher.m_items.value(0), QStringLiteral("/StatusNotifierItem"),
        QStringLiteral("org.kde.StatusNotifierItem"), method);
    call << 100 << 10;
    return m_connection->call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

void TestStatusNotifier::activationShowsRingAndContextOpensMenu() {
    ScopedProgramFolder folder;
    QVERIFY(QFile::copy(BuiltProgramFolder() + QStringLiteral("/Kurolo"), folder.file("Kurolo")));
    QFile(folder.file("Kurolo")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    WriteDefaultSettings();
    // Written after the defaults and before the program starts, so these values are in place at
    // its launch.
    for (const char* key : {"boolSEHor", "boolSEUp", "boolSEDown", "boolSEExe", "boolMsg"})
        WriteIniString(SettingsPath(), kSettingsSection, QString::fromLatin1(key),
                       QStringLiteral("0"));
    WriteIniString(SettingsPath(), kSettingsSection, QStringLiteral("RoteTime"),
                   QStringLiteral("100"));
    auto group = std::make_shared<Group>();
    group->SetCaption(QStringLiteral("G"));
    group->Item(0)->SetCaption(QStringLiteral("one"));
    group->Item(0)->SetPath(QStringLiteral("/bin/true"));
    QVERIFY(SaveItems({group}, folder.file(QStringLiteral("items.xml"))).ok());

    // Declared after the folder, so it is destroyed first: if a check fails and returns early, the
    // process is killed before its folder goes.
    QProcess kurolo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the bus address is replaced; the rest of the environment, including the X display, is
    // inherited.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    kurolo.setProcessEnvironment(env);
    kurolo.setProcessChannelMode(QProcess::ForwardedChannels);
    kurolo.start(folder.file("Kurolo"), {});
    QVERIFY(kurolo.waitForStarted());
    const qint64 pid = kurolo.processId();

    // The icon is an item on the bus, not a window in an XEmbed tray.
    QTRY_COMPARE_WITH_TIMEOUT(m_watcher.m_items.size(), 1, 15000);
    xcb_window_t ring = 0;
    // Several windows may carry the name, so the widest is taken: widths 10, 400 and 1 select the
    // 400 one. The first match is accepted without a comparison, as there is no window to measure
    // yet.
    for (quint32 w : XdotoolSearch(QStringLiteral("--pid %1 --name ^Kurolo$").arg(pid)))
        if (!ring || m_x->size(w).width() > m_x->size(ring).width())
            ring = w;
    QVERIFY(ring);
    QVERIFY(!Viewable(ring));

    QVERIFY(CallItem(QStringLiteral("Activate")));
    // Both conditions are needed, since a viewable window with an empty shape would still show no
    // ring.
    QTRY_VERIFY_WITH_TIMEOUT(Viewable(ring) && !ShapeEmpty(ring), 5000);
    QTest::qWait(300); // the arriving animation ends
    QVERIFY(Xdotool(QStringLiteral("key Escape")));
    QTRY_VERIFY_WITH_TIMEOUT(!Viewable(ring), 5000);

    // The context request while hidden pops up the tray menu; Esc closes it.
    QVERIFY(VisibleWindows(pid).isEmpty());
    QVERIFY(CallItem(QStringLiteral("ContextMenu")));
    // No window of the process was visible just before the call, so one found now came from the
    // request.
    QTRY_VERIFY_WITH_TIMEOUT(!VisibleWindows(pid).isEmpty(), 5000);
    // Rules out the ring as the window that was counted.
    QVERIFY(!Viewable(ring));
    // Still open once the hidden ring's focus has gone: that must not close it.
    QTest::qWait(700);
    QVERIFY(!VisibleWindows(pid).isEmpty());
    QVERIFY(Xdotool(QStringLiteral("key Escape")));
    QTRY_VERIFY_WITH_TIMEOUT(VisibleWindows(pid).isEmpty(), 5000);

    // The program must exit on the termination request within 5 seconds; a hang fails the test.
    kurolo.terminate();
    QVERIFY(kurolo.waitForFinished(5000));
}

QTEST_MAIN(TestStatusNotifier)
#include "tst_statusnotifier.moc"

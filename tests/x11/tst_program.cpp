// The real program, started from a program folder of its own under openbox with a tray host,
// driven only from outside: the hot key, keys, the desktop double-click, the tray icon, the
// command line and a hot key that another client (or the window manager) holds at start-up.
#include "TestSupport.h"
#include "XTestClient.h"
#include "model/ItemFile.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <optional>

#include <X11/keysym.h>
#include <xcb/shape.h>

namespace {

// Grabs a key on the root under every lock combination, as another program holding it does,
// until the object ends; held() is false when someone else held it already.
class HeldKey {
public:
    HeldKey(XTestClient& x, xcb_keycode_t key, quint16 modifiers) : m_x(x), m_key(key) {
        const quint16 numLock = x.modifierOf(XK_Num_Lock);
        for (quint16 lock : {quint16(0), quint16(XCB_MOD_MASK_LOCK), numLock,
                             quint16(numLock | XCB_MOD_MASK_LOCK)}) {
            if (!x.grabKey(key, quint16(modifiers | lock)))
                m_held = false;
            else
                m_grabbed << quint16(modifiers | lock);
        }
    }
    ~HeldKey() {
        for (quint16 m : m_grabbed)
            m_x.ungrabKey(m_key, m);
    }
    bool held() const { return m_held; }

private:
    XTestClient& m_x;
    xcb_keycode_t m_key;
    QList<quint16> m_grabbed;
    bool m_held = true;
};

constexpr int kItems = 4;
constexpr int kJumpItem = 1; // its jump key is J
const QPoint kBareRoot(200, 900);
// Instance and class name, however the program was started.
const QByteArray kWmClass("Kurolo\0Kurolo\0", 14);

// One start of the program in a folder of its own, through the command users run (the client
// beside the program, which becomes the program); ended with the object.
class Program {
public:
    Program(const QMap<QString, QString>& settings, const QString& record,
            const QStringList& arguments = {}) {
        for (const QString& name : {QStringLiteral("Kurolo"), QStringLiteral("kurolo")}) {
            QFile::copy(BuiltProgramFolder() + u'/' + name, m_folder.file(name));
            QFile(m_folder.file(name)).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        WriteDefaultSettings();
        // Quick animations and no sounds; the test waits for the ring to settle.
        QMap<QString, QString> all = QuickRingSettings();
        all.insert(settings);
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            WriteIniString(SettingsPath(), kSettingsSection, it.key(), it.value());
        WriteItems();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KUROLO_RECORD"), record);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(m_folder.file("kurolo"), arguments);
    }
    ~Program() { EndProcess(m_process); }
    QProcess& process() { return m_process; }
    // Ends the program and starts it again in the same folder, with what it saved.
    void restart() {
        EndProcess(m_process);
        m_process.start(m_folder.file("kurolo"), {});
    }
    QString setting(const char* key) const {
        return ReadIniString(SettingsPath(), kSettingsSection, QLatin1String(key));
    }
    // Another start of the same command, run to its end.
    struct Run {
        int exitCode = -1;
        QByteArray out, err;
    };
    Run run(const QStringList& arguments) {
        QProcess p;
        p.start(m_folder.file("kurolo"), arguments);
        if (!p.waitForFinished(15000) || p.exitStatus() != QProcess::NormalExit)
            return {};
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }
    QString dir(int item) const { return m_work.filePath(QStringLiteral("dir%1").arg(item)); }

private:
    void WriteItems() {
        auto group = std::make_shared<Group>();
        group->SetCaption(QStringLiteral("G"));
        for (int i = 0; i < kItems; ++i) {
            QDir().mkpath(dir(i));
            auto item = std::make_shared<ShortcutItem>();
            item->SetCaption(QStringLiteral("item%1").arg(i));
            item->SetPath(FixturesFolder() + QStringLiteral("/launch/record.sh"));
            item->SetDirPath(dir(i));
            item->SetParameter(i == kJumpItem ? QStringLiteral(R"(item1 "second arg")")
                                              : QStringLiteral("item%1").arg(i));
            item->SetKeyChar(i == kJumpItem ? qint16('J') : qint16(0));
            if (i == 0)
                group->SetItem(0, item);
            else
                group->Add(item);
        }
        (void)SaveItems({group}, m_folder.file(QStringLiteral("items.xml")));
    }

    ScopedProgramFolder m_folder;
    QTemporaryDir m_work;
    QProcess m_process;
};

} // namespace

class TestProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void hotKeyKeysDesktopAndTray();
    void pointerCentering_data();
    void pointerCentering();
    void commandLine();
    void refusedHotKeyKeepsRunning();
    void freeKeyOfferedOnce();
    void compositorComingAndGoingKeepsTriggers();

private:
    // The ring window of the process and the tray icon it has embedded; false when the program
    // is not up within the time.
    bool WaitReady(qint64 pid);
    bool InTray(xcb_window_t w);
    bool Viewable(xcb_window_t w);
    // _NET_WM_STATE keeps the ring out of the task bar and the pager.
    bool OutsideTaskbar(xcb_window_t w);
    QRegion Shape(xcb_window_t w);
    // The ring is shown and its animation has ended: the shape holds still. A show that puts the
    // ring in the task bar is no show.
    bool WaitShown();
    bool WaitHidden();
    // A double-click on the tray icon, as the user gives it.
    bool DoubleClickTrayIcon();
    QPoint Pointer();
    // The program's visible message boxes and dialogs: windows titled "Kurolo" that are not
    // the ring (hidden) or the tray icon.
    QList<quint32> Boxes(qint64 pid);
    // The default centre: the middle of the (one) monitor, whatever the tray panel takes.
    QPoint RingCentre() { return QPoint(960, 540); }
    // Whether the _NET_WM_CM_S0 selection has an owner.
    bool Composited();
    int Depth(xcb_window_t w);
    // The hot key or the desktop's double-click (what) shows the ring, found anew by the
    // program's pid, in a window of depth bits with the keyboard; Esc hides it.
    bool ShowsAndHides(qint64 pid, const QString& what, int depth);

    std::unique_ptr<XTestClient> m_x;
    xcb_window_t m_ring = 0;
    xcb_window_t m_trayIcon = 0;
};

void TestProgram::initTestCase() {
    m_x = std::make_unique<XTestClient>();
    QVERIFY(m_x->ok());
    for (const char* name : {"/Kurolo", "/kurolo"})
        QVERIFY(QFile::exists(BuiltProgramFolder() + QLatin1String(name)));
    QVERIFY(!XdotoolSearch(QStringLiteral("--class tint2")).isEmpty());
    QCOMPARE(m_x->size(m_x->root()), QSize(1920, 1080));
}

bool TestProgram::InTray(xcb_window_t w) {
    const QList<quint32> hosts = XdotoolSearch(QStringLiteral("--class tint2"));
    const QList<xcb_window_t> up = m_x->ancestors(w);
    return std::any_of(up.cbegin(), up.cend(), [&](xcb_window_t a) { return hosts.contains(a); });
}

bool TestProgram::WaitReady(qint64 pid) {
    m_ring = m_trayIcon = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000 && (!m_ring || !m_trayIcon)) {
        QTest::qWait(100);
        m_ring = m_trayIcon = 0;
        const QList<quint32> windows =
            XdotoolSearch(QStringLiteral("--pid %1 --name ^Kurolo$").arg(pid));
        for (quint32 w : windows) {
            if (InTray(w))
                m_trayIcon = w;
            else if (!m_ring || m_x->size(w).width() > m_x->size(m_ring).width())
                m_ring = w; // not Qt's one-pixel helper window
        }
    }
    // The load handler has run once the event loop embeds the icon.
    return m_ring && m_trayIcon;
}

QList<quint32> TestProgram::Boxes(qint64 pid) {
    QList<quint32> boxes;
    for (quint32 w :
         XdotoolSearch(QStringLiteral("--onlyvisible --pid %1 --name ^Kurolo$").arg(pid)))
        if (!InTray(w))
            boxes << w;
    return boxes;
}

bool TestProgram::Viewable(xcb_window_t w) {
    return m_x->viewable(w);
}

bool TestProgram::OutsideTaskbar(xcb_window_t w) {
    xcb_connection_t* c = m_x->c();
    auto* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, m_x->atom("_NET_WM_STATE", true), XCB_ATOM_ATOM, 0, 64),
        nullptr);
    QList<xcb_atom_t> atoms;
    if (r && r->format == 32) {
        const auto* a = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
        atoms = QList<xcb_atom_t>(a, a + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return atoms.contains(m_x->atom("_NET_WM_STATE_SKIP_TASKBAR", true)) &&
           atoms.contains(m_x->atom("_NET_WM_STATE_SKIP_PAGER", true));
}

QRegion TestProgram::Shape(xcb_window_t w) {
    return m_x->shape(w);
}

bool TestProgram::WaitShown() {
    if (!WaitRingAtRest(*m_x, m_ring))
        return false;
    if (!OutsideTaskbar(m_ring)) {
        qWarning("the shown ring is in the task bar");
        return false;
    }
    return true;
}

bool TestProgram::WaitHidden() {
    return WaitRingHidden(*m_x, m_ring);
}

bool TestProgram::DoubleClickTrayIcon() {
    const QSize size = m_x->size(m_trayIcon);
    const QPoint icon = m_x->rootPosition(m_trayIcon) + QPoint(size.width() / 2, size.height() / 2);
    return Xdotool(QStringLiteral("mousemove %1 %2 click --repeat 2 --delay 80 1")
                       .arg(icon.x())
                       .arg(icon.y()));
}

QPoint TestProgram::Pointer() {
    auto* r = xcb_query_pointer_reply(m_x->c(), xcb_query_pointer(m_x->c(), m_x->root()), nullptr);
    const QPoint p = r ? QPoint(r->root_x, r->root_y) : QPoint();
    free(r);
    return p;
}

void TestProgram::hotKeyKeysDesktopAndTray() {
    QTemporaryDir records;
    const QString rec = records.filePath(QStringLiteral("record"));
    Program kurolo({{"boolDeskTopClick", "-1"}}, rec);
    QVERIFY(WaitReady(kurolo.process().processId()));
    QVERIFY(!Viewable(m_ring));
    QCOMPARE(m_x->property(m_ring, "WM_CLASS"), kWmClass);

    // The hot key shows the ring; Right turns it, so Enter starts the last item.
    QVERIFY(Xdotool(QStringLiteral("key alt+space")));
    QVERIFY(WaitShown());
    QVERIFY(Xdotool(QStringLiteral("key Right")));
    QTest::qWait(400);
    QVERIFY(Xdotool(QStringLiteral("key Return")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(rec), 10000);
    auto r = ReadRecord(rec);
    QCOMPARE(r.value("arg"), QStringList{"item3"});
    QCOMPARE(r.value("cwd"), QStringList{QDir(kurolo.dir(3)).canonicalPath()});
    QVERIFY(WaitHidden());
    QFile::remove(rec);

    // The jump key turns to its item, and on the selected item starts it.
    QVERIFY(Xdotool(QStringLiteral("key alt+space")));
    QVERIFY(WaitShown());
    QVERIFY(Xdotool(QStringLiteral("key j")));
    QTest::qWait(400);
    QVERIFY(!QFile::exists(rec));
    QVERIFY(Xdotool(QStringLiteral("key j")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(rec), 10000);
    r = ReadRecord(rec);
    QCOMPARE(r.value("arg"), (QStringList{"item1", "second arg"}));
    QCOMPARE(r.value("cwd"), QStringList{QDir(kurolo.dir(kJumpItem)).canonicalPath()});
    QVERIFY(WaitHidden());

    // Esc hides.
    QVERIFY(Xdotool(QStringLiteral("key alt+space")));
    QVERIFY(WaitShown());
    QVERIFY(Xdotool(QStringLiteral("key Escape")));
    QVERIFY(WaitHidden());

    // A double-click on a client window is that window's; on the bare root it shows the ring.
    const xcb_window_t client = m_x->createWindow(100, 600, 300, 200, true);
    QTRY_VERIFY(Viewable(client));
    QTest::qWait(200);
    const QPoint onClient = m_x->rootPosition(client) + QPoint(150, 100);
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2 click --repeat 2 --delay 60 1")
                        .arg(onClient.x())
                        .arg(onClient.y())));
    QTest::qWait(600);
    QVERIFY(!Viewable(m_ring));
    m_x->destroyWindow(client);
    QTest::qWait(700); // past the double-click time
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2 click --repeat 2 --delay 60 1")
                        .arg(kBareRoot.x())
                        .arg(kBareRoot.y())));
    QVERIFY(WaitShown());
    // Once more while it is shown: the first click hides it, the second summons it again.
    QTest::qWait(700);
    QVERIFY(Xdotool(QStringLiteral("click --repeat 2 --delay 60 1")));
    QTest::qWait(1500);
    QVERIFY(WaitShown());
    QVERIFY(Xdotool(QStringLiteral("key Escape")));
    QVERIFY(WaitHidden());

    // A double-click on the tray icon shows it too.
    QVERIFY(DoubleClickTrayIcon());
    QVERIFY(WaitShown());
    QVERIFY(Xdotool(QStringLiteral("key Escape")));
    QVERIFY(WaitHidden());
    QCOMPARE(kurolo.process().state(), QProcess::Running);
}

void TestProgram::pointerCentering_data() {
    QTest::addColumn<bool>("centering");
    QTest::addColumn<bool>("mouseOnly");
    QTest::addColumn<bool>("movedByClick");
    QTest::addColumn<bool>("movedByKey");
    QTest::newRow("off") << false << false << false << false;
    QTest::newRow("off, mouse only") << false << true << false << false;
    QTest::newRow("on") << true << false << true << true;
    QTest::newRow("on, mouse only") << true << true << true << false;
}

void TestProgram::pointerCentering() {
    QFETCH(bool, centering);
    QFETCH(bool, mouseOnly);
    QFETCH(bool, movedByClick);
    QFETCH(bool, movedByKey);
    QTemporaryDir records;
    Program kurolo({{"boolDeskTopClick", "-1"},
                    {"boolMouseCentering", centering ? "-1" : "0"},
                    {"boolMouseCenteringMouseOnly", mouseOnly ? "-1" : "0"}},
                   records.filePath(QStringLiteral("record")));
    QVERIFY(WaitReady(kurolo.process().processId()));

    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2 click --repeat 2 --delay 60 1")
                        .arg(kBareRoot.x())
                        .arg(kBareRoot.y())));
    QVERIFY(WaitShown());
    QCOMPARE(Pointer(), movedByClick ? RingCentre() : kBareRoot);
    QVERIFY(Xdotool(QStringLiteral("key Escape")));
    QVERIFY(WaitHidden());

    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2").arg(kBareRoot.x()).arg(kBareRoot.y())));
    QVERIFY(Xdotool(QStringLiteral("key alt+space")));
    QVERIFY(WaitShown());
    QCOMPARE(Pointer(), movedByKey ? RingCentre() : kBareRoot);
    QVERIFY(Xdotool(QStringLiteral("key Escape")));
    QVERIFY(WaitHidden());
}

void TestProgram::commandLine() {
    QTemporaryDir records;
    const QString rec = records.filePath(QStringLiteral("record"));
    // --show with no copy running starts the launcher and shows the ring once it is loaded.
    Program kurolo({{"HotKeyAction", "1"}}, rec, {QStringLiteral("--show")});
    QVERIFY(WaitReady(kurolo.process().processId()));
    QVERIFY(WaitShown());
    // The same class as a start without --show, for the ring and the tray icon alike.
    QCOMPARE(m_x->property(m_ring, "WM_CLASS"), kWmClass);
    QCOMPARE(m_x->property(m_trayIcon, "WM_CLASS"), kWmClass);

    // In the running copy --show acts as the hot key: with HotKeyAction 1 it hides, then shows.
    Program::Run r = kurolo.run({QStringLiteral("--show")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(WaitHidden());
    r = kurolo.run({QStringLiteral("--show")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(WaitShown());
    // The ring it shows has the keyboard.
    QVERIFY(Xdotool(QStringLiteral("key Escape")));
    QVERIFY(WaitHidden());

    // A plain second start ends at once and leaves the first alone.
    r = kurolo.run({});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray());
    QVERIFY(!Viewable(m_ring));

    // The program answers with the name the user typed.
    r = kurolo.run({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.startsWith("Usage: kurolo ") && r.out.contains("--show"), r.out.constData());
    r = kurolo.run({QStringLiteral("--version")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith("Kurolo "));
    for (const QString& wrong : {QStringLiteral("--bogus"), QStringLiteral("items.xml")}) {
        r = kurolo.run({wrong});
        QCOMPARE(r.exitCode, 2);
        QVERIFY(!r.err.isEmpty());
        QVERIFY(r.out.isEmpty());
    }
    QVERIFY(!Viewable(m_ring));
    QCOMPARE(kurolo.process().state(), QProcess::Running);
}

// Another client holds Alt+Space: the test's own grab under the test configuration, openbox's
// own binding under its stock configuration; the usual launcher keys are held too. The program
// stays up and offers the options dialog; the tray icon and "kurolo --show" still summon the ring.
void TestProgram::refusedHotKeyKeepsRunning() {
    const bool stock = qEnvironmentVariable("KUROLO_X11_OPENBOX") == QLatin1String("stock");
    const xcb_keycode_t space = m_x->keycode(XK_space);
    std::optional<HeldKey> altSpace;
    if (stock) {
        QVERIFY2(!m_x->grabKey(space, XCB_MOD_MASK_1), "openbox should hold Alt+Space");
    } else {
        altSpace.emplace(*m_x, space, XCB_MOD_MASK_1);
        QVERIFY(altSpace->held());
    }
    // Ctrl+Alt, Alt+Shift and Ctrl+Shift with Space: nothing free to offer.
    const HeldKey usual[] = {
        {*m_x, space, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1},
        {*m_x, space, XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT},
        {*m_x, space, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT},
    };
    for (const HeldKey& key : usual)
        QVERIFY(key.held());

    QTemporaryDir records;
    Program kurolo({}, records.filePath(QStringLiteral("record")));
    const qint64 pid = kurolo.process().processId();
    // The message box: a visible window of the program titled "Kurolo", not the ring.
    QList<quint32> boxes;
    const auto findBoxes = [&] {
        boxes = Boxes(pid);
        return !boxes.isEmpty();
    };
    QTRY_VERIFY_WITH_TIMEOUT(findBoxes(), 15000);
    QCOMPARE(boxes.size(), 1);
    QVERIFY(OutsideTaskbar(boxes.first()));
    const QSize box = m_x->size(boxes.first());
    QVERIFY(box.width() < 1000 && box.height() < 500);

    // Yes opens the options dialog; cancelled on the same refused key, it says nothing more,
    // and the program goes on.
    const quint32 offer = boxes.first();
    QVERIFY(Xdotool(QStringLiteral("windowactivate --sync %1 key Return").arg(offer)));
    QTRY_VERIFY_WITH_TIMEOUT(findBoxes() && !boxes.contains(offer), 10000);
    const quint32 options = boxes.first();
    QVERIFY(m_x->size(options).height() > box.height()); // the dialog, not a box
    QVERIFY(OutsideTaskbar(options));
    QVERIFY(Xdotool(QStringLiteral("windowactivate --sync %1 key Escape").arg(options)));
    QVERIFY(WaitReady(pid));
    QTRY_VERIFY(!findBoxes());
    QTest::qWait(500);
    QVERIFY(!findBoxes());
    QVERIFY(!kurolo.process().waitForFinished(500));
    QCOMPARE(kurolo.setting("HotKeyRefused"), QStringLiteral("1,32"));

    QCOMPARE(kurolo.run({QStringLiteral("--show")}).exitCode, 0);
    QVERIFY(WaitShown());
    QVERIFY(Xdotool(QStringLiteral("key Escape")));
    QVERIFY(WaitHidden());

    QVERIFY(DoubleClickTrayIcon());
    QVERIFY(WaitShown());
    QVERIFY(Xdotool(QStringLiteral("key Escape")));
    QVERIFY(WaitHidden());
    QCOMPARE(kurolo.process().state(), QProcess::Running);
}

// Alt+Space and Ctrl+Alt+Space are held: the first start offers Alt+Shift+Space. No keeps the
// program without a hot key and frees the key it held for the question, and the next start asks
// nothing; yes takes the key, saves it and it shows the ring.
void TestProgram::freeKeyOfferedOnce() {
    const bool stock = qEnvironmentVariable("KUROLO_X11_OPENBOX") == QLatin1String("stock");
    const xcb_keycode_t space = m_x->keycode(XK_space);
    std::optional<HeldKey> altSpace;
    if (!stock) {
        altSpace.emplace(*m_x, space, XCB_MOD_MASK_1);
        QVERIFY(altSpace->held());
    }
    const HeldKey ctrlAltSpace(*m_x, space, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
    QVERIFY(ctrlAltSpace.held());
    const quint16 altShift = XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT;

    QTemporaryDir records;
    {
        Program kurolo({}, records.filePath(QStringLiteral("record")));
        const qint64 pid = kurolo.process().processId();
        QTRY_VERIFY_WITH_TIMEOUT(Boxes(pid).size() == 1, 15000);
        // The offered key is held while the question is open.
        QVERIFY(!m_x->grabKey(space, altShift));
        QVERIFY(Xdotool(QStringLiteral("windowactivate --sync %1 key Escape").arg(Boxes(pid)[0])));
        QVERIFY(WaitReady(pid));
        QTRY_COMPARE(kurolo.setting("HotKeyRefused"), QStringLiteral("1,32"));
        QCOMPARE(kurolo.setting("HotKeyShift"), QStringLiteral("1"));
        QTRY_VERIFY(Boxes(pid).isEmpty());
        QVERIFY(m_x->grabKey(space, altShift)); // let go again
        m_x->ungrabKey(space, altShift);
        QCOMPARE(kurolo.run({QStringLiteral("--show")}).exitCode, 0);
        QVERIFY(WaitShown());
        QVERIFY(Xdotool(QStringLiteral("key Escape")));
        QVERIFY(WaitHidden());

        // The next start, still refused, asks nothing.
        kurolo.restart();
        const qint64 again = kurolo.process().processId();
        QVERIFY(WaitReady(again));
        QTest::qWait(1000);
        QVERIFY(Boxes(again).isEmpty());
        QCOMPARE(kurolo.run({QStringLiteral("--show")}).exitCode, 0);
        QVERIFY(WaitShown());
        QVERIFY(Xdotool(QStringLiteral("key Escape")));
        QVERIFY(WaitHidden());
    }

    Program kurolo({}, records.filePath(QStringLiteral("record")));
    const qint64 pid = kurolo.process().processId();
    QTRY_VERIFY_WITH_TIMEOUT(Boxes(pid).size() == 1, 15000);
    QVERIFY(Xdotool(QStringLiteral("windowactivate --sync %1 key Return").arg(Boxes(pid)[0])));
    QVERIFY(WaitReady(pid));
    QTRY_COMPARE(kurolo.setting("HotKeyShift"), QStringLiteral("5"));
    QCOMPARE(kurolo.setting("HotKeyCode"), QStringLiteral("32"));
    QCOMPARE(kurolo.setting("HotKeyRefused"), QString());
    QTRY_VERIFY(Boxes(pid).isEmpty());
    QVERIFY(Xdotool(QStringLiteral("key alt+shift+space")));
    QVERIFY(WaitShown());
    QVERIFY(Xdotool(QStringLiteral("key Escape")));
    QVERIFY(WaitHidden());
}

QTEST_MAIN(TestProgram)
bool TestProgram::Composited() {
    xcb_connection_t* c = m_x->c();
    auto* r = xcb_get_selection_owner_reply(
        c, xcb_get_selection_owner(c, m_x->atom("_NET_WM_CM_S0", false)), nullptr);
    const bool owned = r && r->owner != XCB_NONE;
    free(r);
    return owned;
}

int TestProgram::Depth(xcb_window_t w) {
    auto* r = xcb_get_geometry_reply(m_x->c(), xcb_get_geometry(m_x->c(), w), nullptr);
    const int depth = r ? r->depth : 0;
    free(r);
    return depth;
}

bool TestProgram::ShowsAndHides(qint64 pid, const QString& what, int depth) {
    if (!Xdotool(what))
        return false;
    // The window may be a new one: the ring is looked for again.
    if (!QTest::qWaitFor([&] { return WaitReady(pid) && Viewable(m_ring); }, 10000) ||
        !WaitShown()) {
        qWarning() << what << "showed no ring";
        return false;
    }
    const auto focus = [this] {
        auto* r = xcb_get_input_focus_reply(m_x->c(), xcb_get_input_focus(m_x->c()), nullptr);
        const xcb_window_t w = r ? r->focus : XCB_NONE;
        free(r);
        return w;
    };
    if (Depth(m_ring) != depth || !QTest::qWaitFor([&] { return focus() == m_ring; })) {
        qWarning() << what << ": depth" << Depth(m_ring) << "focus" << focus();
        return false;
    }
    // Translucent, the window has no bounding shape to empty: unmapped is hidden.
    return Xdotool(QStringLiteral("key Escape")) &&
           QTest::qWaitFor([&] { return !Viewable(m_ring); });
}

// A compositing manager that comes while the program runs, and goes again: the ring's window is
// made anew each time, and the hot key, the keys and the desktop's double-click reach the new
// one.
void TestProgram::compositorComingAndGoingKeepsTriggers() {
    if (Composited())
        QSKIP("a compositing manager runs already");
    if (QStandardPaths::findExecutable(QStringLiteral("picom")).isEmpty())
        QSKIP("no picom here (scripts/install-deps.sh test installs it)");
    QTemporaryDir records;
    Program kurolo({{"boolDeskTopClick", "-1"}}, records.filePath(QStringLiteral("record")));
    const qint64 pid = kurolo.process().processId();
    QVERIFY(WaitReady(pid));
    const QString hotKey = QStringLiteral("key alt+space");
    const QString doubleClick = QStringLiteral("mousemove %1 %2 click --repeat 2 --delay 60 1")
                                    .arg(kBareRoot.x())
                                    .arg(kBareRoot.y());
    QVERIFY(ShowsAndHides(pid, hotKey, 24));

    QProcess picom;
    picom.start(QStringLiteral("picom"), {QStringLiteral("--config"), QStringLiteral("/dev/null"),
                                          QStringLiteral("--backend"), QStringLiteral("xrender")});
    QVERIFY(picom.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(Composited(), 10000);
    QTest::qWait(300); // the program hears of it
    const xcb_window_t before = m_ring;
    QVERIFY(ShowsAndHides(pid, hotKey, 32));
    QVERIFY(m_ring != before);
    // Past the double-click time, so the press that hid it is not half of one.
    QTest::qWait(700);
    QVERIFY(ShowsAndHides(pid, doubleClick, 32));
    QVERIFY(ShowsAndHides(pid, hotKey, 32));

    picom.terminate();
    QVERIFY(picom.waitForFinished(5000));
    QTRY_VERIFY(!Composited());
    QTest::qWait(300);
    QVERIFY(ShowsAndHides(pid, hotKey, 24));
    QTest::qWait(700);
    QVERIFY(ShowsAndHides(pid, doubleClick, 24));
    QVERIFY(ShowsAndHides(pid, hotKey, 24));
}

#include "tst_program.moc"

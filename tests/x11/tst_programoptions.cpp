// The options dialog of the real program, opened from the tray and from the ring and driven only
// from outside: a new hot key and the desktop double-click take effect at once, the old hot key
// is free again, and the ring takes the keys after the dialog has closed.
#include "TestSupport.h"
#include "XTestClient.h"
#include "model/ItemFile.h"
#include "options/OptionsDialog.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <X11/keysym.h>
#include <xcb/shape.h>

namespace {

const QPoint kBareRoot(200, 900);

// The program in a folder of its own with one group of three items; ended with the object.
class Program {
public:
    Program() {
        QFile::copy(BuiltProgramFolder() + "/Kurolo", m_folder.file("Kurolo"));
        QFile(m_folder.file("Kurolo")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        WriteDefaultSettings();
        const QMap<QString, QString> quick = {
            {"Smooth", "10"},    {"RoteTime", "100"}, {"boolSEHor", "0"}, {"boolSEUp", "0"},
            {"boolSEDown", "0"}, {"boolSEExe", "0"},  {"boolMsg", "0"}};
        for (auto it = quick.cbegin(); it != quick.cend(); ++it)
            WriteIniString(SettingsPath(), kSettingsSection, it.key(), it.value());
        auto group = std::make_shared<Group>();
        group->SetCaption("G");
        for (int i = 0; i < 3; ++i) {
            auto item = std::make_shared<ShortcutItem>();
            item->SetCaption(QStringLiteral("item%1").arg(i));
            item->SetPath("/bin/true");
            if (i == 0)
                group->SetItem(0, item);
            else
                group->Add(item);
        }
        (void)SaveItems({group}, m_folder.file("items.xml"));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(m_folder.file("Kurolo"), {});
    }
    ~Program() { EndProcess(m_process); }
    QProcess& process() { return m_process; }
    QString setting(const char* key) const {
        return ReadIniString(m_folder.file("krl.ini"), kSettingsSection, QLatin1String(key));
    }

private:
    ScopedProgramFolder m_folder;
    QProcess m_process;
};

} // namespace

class TestProgramOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void newHotKeyAndDesktopClickAtOnce();
    void dialogCannotBeLost();

private:
    bool WaitReady(qint64 pid);
    bool InTray(xcb_window_t w);
    bool Viewable(xcb_window_t w);
    QRegion Shape(xcb_window_t w);
    bool WaitShown();
    bool WaitHidden();
    // The program's visible top-level windows other than the ring and the tray icon.
    QList<quint32> Others(qint64 pid);
    // Waits for the options dialog, sets the hot key Ctrl+Alt+K and ticks the desktop
    // double-click (when tick), then presses OK.
    bool SetOptions(qint64 pid, bool tick);

    std::unique_ptr<XTestClient> m_x;
    xcb_window_t m_ring = 0;
    xcb_window_t m_trayIcon = 0;
};

void TestProgramOptions::initTestCase() {
    m_x = std::make_unique<XTestClient>();
    QVERIFY(m_x->ok());
    QVERIFY(QFile::exists(BuiltProgramFolder() + "/Kurolo"));
    QVERIFY(!XdotoolSearch("--class tint2").isEmpty());
}

bool TestProgramOptions::InTray(xcb_window_t w) {
    const QList<quint32> hosts = XdotoolSearch("--class tint2");
    const QList<xcb_window_t> up = m_x->ancestors(w);
    return std::any_of(up.cbegin(), up.cend(), [&](xcb_window_t a) { return hosts.contains(a); });
}

bool TestProgramOptions::WaitReady(qint64 pid) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000 && (!m_ring || !m_trayIcon)) {
        QTest::qWait(100);
        m_ring = m_trayIcon = 0;
        for (quint32 w : XdotoolSearch(QStringLiteral("--pid %1 --name ^Kurolo$").arg(pid))) {
            if (InTray(w))
                m_trayIcon = w;
            else if (!m_ring || m_x->size(w).width() > m_x->size(m_ring).width())
                m_ring = w;
        }
    }
    return m_ring && m_trayIcon;
}

bool TestProgramOptions::Viewable(xcb_window_t w) {
    return m_x->viewable(w);
}

QRegion TestProgramOptions::Shape(xcb_window_t w) {
    return m_x->shape(w);
}

bool TestProgramOptions::WaitShown() {
    return WaitRingAtRest(*m_x, m_ring);
}

bool TestProgramOptions::WaitHidden() {
    return WaitRingHidden(*m_x, m_ring);
}

QList<quint32> TestProgramOptions::Others(qint64 pid) {
    QList<quint32> out;
    for (quint32 w : XdotoolSearch(QStringLiteral("--onlyvisible --pid %1").arg(pid)))
        if (w != m_ring && w != m_trayIcon && !InTray(w) && m_x->size(w).width() > 1)
            out << w;
    return out;
}

bool TestProgramOptions::SetOptions(qint64 pid, bool tick) {
    QList<quint32> dialogs;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        dialogs.clear();
        for (quint32 w :
             XdotoolSearch(QStringLiteral("--onlyvisible --pid %1 --name ^Kurolo$").arg(pid)))
            if (w != m_ring && !InTray(w) && m_x->size(w).width() > 200)
                dialogs << w;
        if (dialogs.size() == 1)
            break;
        QTest::qWait(100);
    }
    if (dialogs.size() != 1)
        return false;
    const QPoint origin = m_x->rootPosition(dialogs.first());
    QTest::qWait(300);
    // Where the controls are: the same form laid out here, in the same font and style.
    OptionsDialog form(Settings{}, nullptr);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return false;
    auto* tabs = form.findChild<QTabWidget*>("TSOptn");
    const auto tab = [&](int i) {
        return origin + tabs->tabBar()->mapTo(&form, tabs->tabBar()->tabRect(i).center());
    };
    const auto control = [&](const char* name) {
        auto* w = form.findChild<QWidget*>(QLatin1String(name));
        return origin + w->mapTo(&form, w->rect().center());
    };
    const auto click = [](QPoint p) {
        const bool ok = Xdotool(QStringLiteral("mousemove %1 %2 click 1").arg(p.x()).arg(p.y()));
        QTest::qWait(150);
        return ok;
    };
    // Controls of a hidden page report no place of their own until it shows.
    tabs->setCurrentIndex(3);
    const QPoint hotKey = control("TxtHotKey");
    tabs->setCurrentIndex(4);
    const QPoint deskTopClick = control("ChkDeskTopClick");
    const QPoint ok = control("CmdOK");
    form.hide();
    QTest::qWait(200);
    if (!click(tab(3)) || !click(hotKey) || !Xdotool("key ctrl+alt+k"))
        return false;
    if (tick && (!click(tab(4)) || !click(deskTopClick)))
        return false;
    return click(ok);
}

void TestProgramOptions::newHotKeyAndDesktopClickAtOnce() {
    Program kurolo;
    const qint64 pid = kurolo.process().processId();
    QVERIFY(WaitReady(pid));

    // From the tray menu: its fourth entry, past the separator.
    const QSize size = m_x->size(m_trayIcon);
    const QPoint icon = m_x->rootPosition(m_trayIcon) + QPoint(size.width() / 2, size.height() / 2);
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2 click 3").arg(icon.x()).arg(icon.y())));
    QTRY_VERIFY(!Others(pid).isEmpty());
    QTest::qWait(200);
    QVERIFY(Xdotool("key Down Down Down Return"));
    QVERIFY(SetOptions(pid, true));
    QTRY_COMPARE_WITH_TIMEOUT(kurolo.setting("HotKeyCode"), QString("75"), 5000);
    QCOMPARE(kurolo.setting("HotKeyShift"), "3");
    QCOMPARE(kurolo.setting("boolDeskTopClick"), "-1");
    QTRY_VERIFY(Others(pid).isEmpty());
    QVERIFY(!Viewable(m_ring));

    // The old hot key is free for another client; the new one shows the ring.
    const xcb_keycode_t space = m_x->keycode(XK_space);
    QVERIFY(m_x->grabKey(space, XCB_MOD_MASK_1));
    m_x->ungrabKey(space, XCB_MOD_MASK_1);
    QVERIFY(Xdotool("key ctrl+alt+k"));
    QVERIFY(WaitShown());
    QVERIFY(Xdotool("key Escape"));
    QVERIFY(WaitHidden());

    // The desktop double-click is on without a restart.
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2 click --repeat 2 --delay 60 1")
                        .arg(kBareRoot.x())
                        .arg(kBareRoot.y())));
    QVERIFY(WaitShown());

    // From the ring's own menu while it is shown: afterwards it shows again and takes keys.
    QRect biggest;
    for (const QRect& r : Shape(m_ring))
        if (r.width() * r.height() > biggest.width() * biggest.height())
            biggest = r;
    QVERIFY(!biggest.isEmpty());
    const QPoint item = m_x->rootPosition(m_ring) + biggest.center();
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2 click 3").arg(item.x()).arg(item.y())));
    QTRY_VERIFY(!Others(pid).isEmpty());
    QTest::qWait(200);
    QVERIFY(Xdotool("key Down Down Down Down Down Return"));
    QVERIFY(SetOptions(pid, false));
    QVERIFY(WaitShown());
    QVERIFY(Xdotool("key Escape"));
    QVERIFY(WaitHidden());
    QCOMPARE(kurolo.process().state(), QProcess::Running);
}

// The window manager offers the options dialog no minimise or maximise; a dialog minimised all
// the same (a client can ask for it) comes back with the keyboard at the next summons.
void TestProgramOptions::dialogCannotBeLost() {
    m_ring = m_trayIcon = 0;
    Program kurolo;
    const qint64 pid = kurolo.process().processId();
    QVERIFY(WaitReady(pid));
    const QSize size = m_x->size(m_trayIcon);
    const QPoint icon = m_x->rootPosition(m_trayIcon) + QPoint(size.width() / 2, size.height() / 2);
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2 click 3").arg(icon.x()).arg(icon.y())));
    QTRY_VERIFY(!Others(pid).isEmpty());
    QTest::qWait(200);
    QVERIFY(Xdotool("key Down Down Down Return"));
    quint32 dialog = 0;
    const auto findDialog = [&] {
        const QList<quint32> others = Others(pid);
        dialog = others.size() == 1 && m_x->size(others.first()).width() > 200 ? others.first() : 0;
        return dialog != 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(findDialog(), 10000);

    // _MOTIF_WM_HINTS: flags, functions, decorations. Functions are given (flag 1), not "all"
    // (1), without minimise (8) and maximise (16); no minimise (32) or maximise (64) button.
    const QList<quint32> hints = m_x->property32(dialog, "_MOTIF_WM_HINTS");
    QVERIFY(hints.size() >= 3);
    QVERIFY(hints[0] & 1);
    QCOMPARE(hints[1] & (1 | 8 | 16), 0u);
    QCOMPARE(hints[2] & (32 | 64), 0u);
    QCOMPARE(m_x->property32(dialog, "WM_TRANSIENT_FOR"), QList<quint32>{m_ring});
    // Openbox heeds no Motif hint for minimising (its own code leaves that button to every
    // dialog), so only maximise is gone there; the summons below is what finds the dialog.
    QTRY_VERIFY(!m_x->property32(dialog, "_NET_WM_ALLOWED_ACTIONS").isEmpty());
    const QList<quint32> allowed = m_x->property32(dialog, "_NET_WM_ALLOWED_ACTIONS");
    for (const char* action : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        QVERIFY2(!allowed.contains(m_x->atom(action, false)), action);

    QVERIFY(Xdotool(QStringLiteral("windowminimize --sync %1").arg(dialog)));
    QTRY_VERIFY(!Viewable(dialog));
    // The hot key raises the dialog instead of doing nothing; the ring stays hidden.
    QVERIFY(Xdotool("key alt+space"));
    QTRY_VERIFY_WITH_TIMEOUT(Viewable(dialog), 5000);
    QTRY_COMPARE(m_x->property32(m_x->root(), "_NET_ACTIVE_WINDOW"), QList<quint32>{dialog});
    QVERIFY(!Viewable(m_ring));
    // It has the keyboard: Esc cancels it, and the hot key shows the ring again.
    QVERIFY(Xdotool("key Escape"));
    QTRY_VERIFY(Others(pid).isEmpty());
    QVERIFY(Xdotool("key alt+space"));
    QVERIFY(WaitShown());
    QVERIFY(Xdotool("key Escape"));
    QVERIFY(WaitHidden());
}

QTEST_MAIN(TestProgramOptions)
#include "tst_programoptions.moc"

// The ring window with its own parts in place, under openbox with a tray host: the tray icon it
// owns and its menu, the wheel and the middle button through the window watch, and the
// late report of the last hide's loss of activation.
#include "TestSettings.h"
#include "TestSupport.h"
#include "XTestClient.h"
#include "app/ProgramRingServices.h"
#include "model/ItemFile.h"
#include "ring/RingWindow.h"
#include "ring/StatusIcon.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QtTest>

// Drives one real RingWindow with xdotool input and judges the outcome by its hidden state, the
// group's item index, the tray host's embedded windows and a file written by the launched
// recorder. The same window serves all cases in their declared order, so a case that shows the
// ring also leaves it hidden for the next. ShowRing() and chooseTrayMenuEntry() act, while
// embeddedIcons() and trayIconCentre() find the icon through the X server. The last case unloads
// the window itself, and cleanupTestCase() allows for that.
class TestRingWindowWiring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void trayIconIsEmbeddedWithTip();
    void trayMenuOnlyWhileHidden();
    void trayMenuShowEntryShowsRing();
    void trayDoubleClickShowsRing();
    void wheelAndMiddleButtonReachNavigation();
    void lateDeactivationOfLastHideLeavesNewShow();
    void realDeactivationStillHides();
    void trayMenuExitUnloads();

private:
    QList<QWidget*> embeddedIcons();
    QPoint trayIconCentre();
    // A failed check inside this helper, ShowRing() or WaitIdle() returns from the helper only;
    // the test is marked failed but the calling case runs on.
    void chooseTrayMenuEntry(const QString& name);
    void ShowRing();
    void WaitIdle();
    // The ring window holds the keyboard (Qt's widget-level active window may lag behind).
    bool HasFocus() const {
        return m_window && QGuiApplication::focusWindow() == m_window->windowHandle();
    }
    GroupPtr groupAt(int i) const { return m_window->Groups().value(i); }

    std::unique_ptr<XTestClient> m_x;
    std::unique_ptr<ScopedProgramFolder> m_folder;
    // Working directory of the launched items, and the place where the middle-button case expects
    // its record.
    QTemporaryDir m_work;
    ProgramRingServices m_services;
    // Does not own the window. It turns null once the window is destroyed, which is how the cases
    // see that unloading has finished.
    QPointer<RingWindow> m_window;
};

void TestRingWindowWiring::initTestCase() {
    m_x = std::make_unique<XTestClient>();
    QVERIFY(m_x->ok());
    QTRY_VERIFY(QSystemTrayIcon::isSystemTrayAvailable());
    m_folder = std::make_unique<ScopedProgramFolder>();
    Settings settings = RingAt({960, 540});
    settings.ring.MinR = 60;
    settings.ring.IconItv = 40;
    settings.ring.Smooth = 10;
    // Kept short so that showing the ring takes little time;
    // lateDeactivationOfLastHideLeavesNewShow() raises it for its own run.
    settings.ring.RoteTime = 50;
    settings.ring.RoteRad = 1.0f;
    SetDefaultShortKeys(settings.keys);
    // ShowRing() presses alt+space, so the key code and the modifier must stay in step with it.
    settings.keys.HotKeyCode = 32; // Alt+Space
    settings.keys.HotKeyShift = platform::KeyModifiers::Alt;

    // One group of four recorders, each telling its index.
    const QString recorder = FixturesFolder() + QStringLiteral("/launch/record.sh");
    auto group = std::make_shared<Group>();
    group->SetCaption(QStringLiteral("G"));
    // With four items, one step back from index 0 wraps round to 3, the value the navigation
    // checks look for.
    for (int i = 0; i < 4; ++i) {
        auto item = std::make_shared<ShortcutItem>();
        item->SetCaption(QStringLiteral("item%1").arg(i));
        item->SetPath(recorder);
        item->SetDirPath(m_work.path());
        // The parameter comes back in the record, as in "arg=item3", and so tells which item was
        // launched.
        item->SetParameter(QStringLiteral("item%1").arg(i));
        if (i == 0)
            QVERIFY(group->SetItem(0, item));
        else
            QVERIFY(group->Add(item));
    }
    // The items must be on disk before Load() below, since the window is given only the settings
    // and the services.
    QVERIFY(SaveItems({group}, m_folder->file(QStringLiteral("items.xml"))).ok());

    m_window = new RingWindow(settings, m_services);
    m_window->Load();
    QVERIFY(!m_window->Unloaded());
}

void TestRingWindowWiring::cleanupTestCase() {
    // Already null when trayMenuExitUnloads() has run.
    if (m_window)
        m_window->Unload();
    // The window may go only after further events, so wait for that before its program folder is
    // dropped.
    QTRY_VERIFY(!m_window);
    m_folder.reset();
}

QList<QWidget*> TestRingWindowWiring::embeddedIcons() {
    // All windows of the tray host's class; an icon is recognised by having one of them above it
    // in the window tree.
    const QList<quint32> hosts = XdotoolSearch(QStringLiteral("--class tint2"));
    QList<QWidget*> icons;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // internalWinId() is 0 for a widget without a native window and, unlike winId(), does not
        // create one.
        if (!w->internalWinId() || w == m_window)
            continue;
        for (xcb_window_t parent : m_x->ancestors(xcb_window_t(w->internalWinId())))
            if (hosts.contains(parent)) {
                icons.append(w);
                // One matching ancestor is enough; going on could list the same widget twice.
                break;
            }
    }
    return icons;
}

QPoint TestRingWindowWiring::trayIconCentre() {
    const QList<QWidget*> icons = embeddedIcons();
    // With no icon, or more than one, there is no single place to click, so a null point is
    // returned.
    if (icons.size() != 1)
        return {};
    const xcb_window_t win = xcb_window_t(icons.first()->winId());
    const QSize size = m_x->size(win);
    // Root coordinates, as xdotool expects: a 24x24 icon at (1000, 1050) gives (1012, 1062).
    return m_x->rootPosition(win) + QPoint(size.width() / 2, size.height() / 2);
}

// Opens the tray menu with a right click on the icon and clicks the entry once the server
// shows the menu.
void TestRingWindowWiring::chooseTrayMenuEntry(const QString& name) {
    const QPoint icon = trayIconCentre();
    QMenu* menu = m_window->findChild<QMenu*>(QStringLiteral("mnuTray"));
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2 click 3").arg(icon.x()).arg(icon.y())));
    QTRY_VERIFY(menu->isVisible());
    // isVisible() is only Qt's view. A click sent before the server has the menu on screen would
    // land on whatever lies beneath it.
    QTRY_VERIFY(m_x->viewable(xcb_window_t(menu->winId())));
    // actionGeometry() is relative to the menu, so its centre is mapped to the screen before the
    // pointer goes there.
    const QPoint entry = menu->mapToGlobal(menu->actionGeometry(m_window->MenuItem(name)).center());
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2 click 1").arg(entry.x()).arg(entry.y())));
}

// Allows up to 5 seconds for the busy state to end, then handles events for another 50 ms so that
// what follows it can settle.
void TestRingWindowWiring::WaitIdle() {
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->State().busy, 5000);
    QTest::qWait(50);
}

// Expects a hidden ring. On return the ring is shown, holds the keyboard and is idle, so keys and
// clicks can be sent straight away.
void TestRingWindowWiring::ShowRing() {
    QVERIFY(Xdotool(QStringLiteral("key alt+space")));
    QTRY_VERIFY(!m_window->isRingHidden());
    QTRY_VERIFY_WITH_TIMEOUT(HasFocus(), 5000);
    WaitIdle();
}

void TestRingWindowWiring::trayIconIsEmbeddedWithTip() {
    StatusIcon* tray = m_window->findChild<StatusIcon*>();
    QVERIFY(tray);
    // The cast makes both sides the same pointer type, as QCOMPARE requires, and compares the
    // address of the window's target base.
    QCOMPARE(tray->ring(), static_cast<RingWindowTarget*>(m_window.data()));
    QVERIFY(tray->Visible());
    QCOMPARE(tray->findChild<QSystemTrayIcon*>()->toolTip(), QStringLiteral("Kurolo"));
    // The tray host embeds the icon in its own time, so the count is polled.
    QTRY_COMPARE(embeddedIcons().size(), 1);
}

void TestRingWindowWiring::trayMenuOnlyWhileHidden() {
    const QPoint icon = trayIconCentre();
    QVERIFY(!icon.isNull());
    QMenu* menu = m_window->findChild<QMenu*>(QStringLiteral("mnuTray"));

    ShowRing();
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2 click 3").arg(icon.x()).arg(icon.y())));
    // A menu that must not appear cannot be waited for; the fixed pause gives a wrong one time to
    // open.
    QTest::qWait(400);
    QVERIFY(!menu->isVisible());
    m_window->HideCommand();
    QVERIFY(m_window->isRingHidden());

    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2 click 3").arg(icon.x()).arg(icon.y())));
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->defaultAction(), m_window->MenuItem(QStringLiteral("mnuShow")));
    // A click elsewhere closes it and changes nothing.
    QVERIFY(Xdotool(QStringLiteral("mousemove 400 700 click 1")));
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(m_window->isRingHidden());
}

void TestRingWindowWiring::trayMenuShowEntryShowsRing() {
    chooseTrayMenuEntry(QStringLiteral("mnuShow"));
    QTRY_VERIFY(!m_window->isRingHidden());
    QTRY_VERIFY_WITH_TIMEOUT(HasFocus(), 5000);
    WaitIdle();
    m_window->HideCommand();
}

void TestRingWindowWiring::trayDoubleClickShowsRing() {
    const QPoint icon = trayIconCentre();
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2").arg(icon.x()).arg(icon.y())));
    // Two clicks 80 ms apart count as a double click; the pointer was put on the icon beforehand.
    QVERIFY(Xdotool(QStringLiteral("click --repeat 2 --delay 80 1")));
    QTRY_VERIFY(!m_window->isRingHidden());
    QTRY_VERIFY_WITH_TIMEOUT(HasFocus(), 5000);
    WaitIdle();
    m_window->HideCommand();
}

void TestRingWindowWiring::wheelAndMiddleButtonReachNavigation() {
    ShowRing();
    // The expected indexes below count from 0, so the ring must not have been turned yet.
    QCOMPARE(groupAt(0)->ItemIndex(), qint16(0));
    const QPoint onRing = m_window->mapToGlobal(m_window->Scene().Centre());
    const ShortcutItemPtr top = groupAt(0)->SelectedItem();
    // Item positions are offsets from the ring's centre, so they are added to its screen position.
    const QPoint onItem = onRing + QPoint(top->X(), top->Y());
    // Wheel down slides right: the last item comes to the top.
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2 click 5").arg(onItem.x()).arg(onItem.y())));
    // One step back from index 0 among four items gives 3.
    QTRY_COMPARE(groupAt(0)->ItemIndex(), qint16(3));
    // The slide must end before the selected item's position is read for the next click.
    WaitIdle();

    // The middle button launches the selected item.
    const QString rec = m_work.filePath(QStringLiteral("middle"));
    // Set in this process before the click, so that the launched recorder inherits it.
    qputenv("KUROLO_RECORD", rec.toLocal8Bit());
    const ShortcutItemPtr selected = groupAt(0)->SelectedItem();
    const QPoint onSelected = onRing + QPoint(selected->X(), selected->Y());
    QVERIFY(
        Xdotool(QStringLiteral("mousemove %1 %2 click 2").arg(onSelected.x()).arg(onSelected.y())));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(rec), 10000);
    QVERIFY(ReadAll(rec).contains("arg=item3\n"));
    QTRY_VERIFY(m_window->isRingHidden());
}

void TestRingWindowWiring::lateDeactivationOfLastHideLeavesNewShow() {
    // A show long enough for the hide's late report to arrive in the middle of it.
    const Settings before = m_window->settings();
    Settings slower = before;
    // 400 ms in place of the 50 ms set in initTestCase().
    slower.ring.RoteTime = 400;
    m_window->applySettings(slower);
    // When the late report arrives varies, so the sequence is tried three times.
    for (int round = 0; round < 3; ++round) {
        ShowRing();
        m_window->HideCommand();
        // Called directly and with no wait after the hide, so the hide's loss of activation can
        // still be on its way when the new show begins.
        m_window->Summon(false);
        WaitIdle();
        // Leaves time for a report that comes only after the show has finished.
        QTest::qWait(300);
        QVERIFY2(!m_window->isRingHidden(), qPrintable(QStringLiteral("round %1").arg(round)));
        QTRY_VERIFY(HasFocus());
        m_window->HideCommand();
    }
    // The next cases use the same window and expect the short timing again.
    m_window->applySettings(before);
}

void TestRingWindowWiring::realDeactivationStillHides() {
    // Quickly after a hide, too, the ring is hidden once another window really takes over.
    ShowRing();
    m_window->HideCommand();
    ShowRing();
    // The key goes to the window with the focus, so a changed index shows that the ring really had
    // the keyboard.
    QVERIFY(Xdotool(QStringLiteral("key Right")));
    QTRY_COMPARE(groupAt(0)->ItemIndex(), qint16(3));
    WaitIdle();
    const xcb_window_t other = m_x->createWindow(100, 700, 200, 150, true);
    // Time for the window manager to take the new window on before it is asked to activate it.
    QTest::qWait(200);
    // The window manager does the switch, so the ring meets an ordinary loss of focus; --sync
    // waits for the activation to take place.
    QVERIFY(Xdotool(QStringLiteral("windowactivate --sync %1").arg(other)));
    QTRY_VERIFY(m_window->isRingHidden());
    QVERIFY(!m_window->isVisible());
    m_x->destroyWindow(other);
}

void TestRingWindowWiring::trayMenuExitUnloads() {
    // Qt may notice the loss of activation late, so the menu is opened only once the application
    // counts as inactive.
    QTRY_VERIFY(QGuiApplication::applicationState() != Qt::ApplicationActive);
    chooseTrayMenuEntry(QStringLiteral("mnuEnd"));
    QTRY_VERIFY(!m_window);
    // The tray icon has to leave the host together with the window that owned it.
    QTRY_VERIFY(embeddedIcons().isEmpty());
}

QTEST_MAIN(TestRingWindowWiring)
#include "tst_ringwindowwiring.moc"

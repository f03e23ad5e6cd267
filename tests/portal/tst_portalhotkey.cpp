// The ring's hot key through the desktop's global-shortcuts portal, in the Wayland session: the
// real xdg-desktop-portal front end on a private bus, with the tests' back end behind it. The
// ring window is wired as start-up wires it (WaylandSession::BindDesktopShortcut).
#include "TestSettings.h"
#include "TestSupport.h"
#include "WaylandInput.h"
#include "XTestClient.h"
#include "app/ProgramRingServices.h"
#include "app/WaylandSession.h"
#include "model/ItemFile.h"
#include "platform/portal/GlobalShortcutsPortal.h"
#include "ring/RingWindow.h"

#include <QApplication>
#include <QDBusInterface>
#include <QDBusReply>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <X11/keysym.h>

using platform::GlobalShortcutsPortal;

namespace {

// The test back end's own interface.
QDBusInterface Backend() {
    return QDBusInterface(QStringLiteral("org.freedesktop.impl.portal.desktop.kurolotest"),
                          QStringLiteral("/org/kurolo/TestPortal"),
                          QStringLiteral("org.kurolo.TestPortal"));
}

} // namespace

class TestPortalHotKey : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void boundShortcutSummonsTheRing();
    void keyboardPageShowsTheDesktopsTrigger();
    void refusalKeepsTheXGrabAndSaysSo();

private:
    // A ring window on Alt+Space, loaded and handed to the portal as start-up does; false when
    // the portal does not settle.
    bool StartRing();
    // The X grab on Alt+Space: whether another client can take it (the ring does not hold it).
    bool AltSpaceFree();
    // The text of the keyboard page's desktop line, read while the options dialog is open on
    // it; "-" when the page has no such line. The button's visibility in configurable.
    QString KeyboardPageLine(bool* configurable);

    std::unique_ptr<XTestClient> m_x;
    std::unique_ptr<ScopedProgramFolder> m_folder;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    QTemporaryDir m_state;
    ProgramRingServices m_services;
    QPointer<RingWindow> m_window;
    GlobalShortcutsPortal* m_portal = nullptr;
};

void TestPortalHotKey::initTestCase() {
    QVERIFY(!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    m_x = std::make_unique<XTestClient>();
    QVERIFY(m_x->ok());
    QVERIFY(Backend().isValid());
    // The first start's notice is remembered here.
    qputenv("XDG_STATE_HOME", m_state.path().toLocal8Bit());
}

void TestPortalHotKey::init() {
    m_folder = std::make_unique<ScopedProgramFolder>();
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_boxes->setFallback(platform::MessageAnswer::No);
    QFile::remove(WaylandSession::NoticeMarkerPath());
}

void TestPortalHotKey::cleanup() {
    if (m_window)
        m_window->Unload();
    QTRY_VERIFY(!m_window);
    m_portal = nullptr;
    m_boxes.reset();
    m_folder.reset();
}

bool TestPortalHotKey::StartRing() {
    Settings settings = RingAt({960, 540});
    settings.ring.Smooth = 10;
    settings.ring.RoteTime = 50;
    SetDefaultShortKeys(settings.keys);
    settings.keys.HotKeyCode = 32; // Alt+Space
    settings.keys.HotKeyShift = platform::KeyModifiers::Alt;
    auto group = std::make_shared<Group>();
    group->SetCaption(QStringLiteral("G"));
    for (int i = 0; i < 3; ++i) {
        auto item = std::make_shared<ShortcutItem>();
        item->SetCaption(QStringLiteral("item%1").arg(i));
        item->SetPath(QStringLiteral("/bin/true"));
        if (i == 0)
            group->SetItem(0, item);
        else
            group->Add(item);
    }
    if (!SaveItems({group}, m_folder->file(QStringLiteral("items.xml"))).ok())
        return false;
    m_window = new RingWindow(settings, m_services);
    m_window->Load();
    if (m_window->Unloaded())
        return false;
    m_portal = WaylandSession::BindDesktopShortcut(*m_window);
    QDeadlineTimer deadline(15000);
    while (m_portal->state() == GlobalShortcutsPortal::State::Asking && !deadline.hasExpired())
        QTest::qWait(20);
    return m_portal->state() != GlobalShortcutsPortal::State::Asking &&
           m_window->DesktopShortcut() == m_portal;
}

bool TestPortalHotKey::AltSpaceFree() {
    const xcb_keycode_t space = m_x->keycode(XK_space);
    if (!m_x->grabKey(space, XCB_MOD_MASK_1))
        return false;
    m_x->ungrabKey(space, XCB_MOD_MASK_1);
    return true;
}

QString TestPortalHotKey::KeyboardPageLine(bool* configurable) {
    QString line = QStringLiteral("?");
    *configurable = false;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget* dialog = QApplication::activeModalWidget();
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("LblDesktopShortcut"));
        auto* button = dialog->findChild<QPushButton*>(QStringLiteral("CmdDesktopShortcut"));
        line = label && label->isVisible() ? label->text() : QStringLiteral("-");
        *configurable = button && button->isVisible();
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    m_window->KeyboardOptionCommand();
    return line;
}

// The desktop binds the shortcut with the stored key as its preferred trigger; its activation
// shows the ring as the hot key does, and the ring takes keys. The X grab is let go, so one
// press does not summon the ring twice.
void TestPortalHotKey::boundShortcutSummonsTheRing() {
    QDBusInterface backend = Backend();
    QVERIFY(
        backend.call(QStringLiteral("SetAnswer"), uint(0), QStringLiteral("Alt+Space")).type() !=
        QDBusMessage::ErrorMessage);
    QVERIFY(StartRing());
    QCOMPARE(m_portal->state(), GlobalShortcutsPortal::State::Bound);
    const QDBusReply<QStringList> binds = backend.call(QStringLiteral("Binds"));
    QVERIFY(binds.isValid());
    QCOMPARE(binds.value().last(), QStringLiteral("show|Kurolo を表示|ALT+space"));
    QVERIFY(AltSpaceFree());
    // No notice: the desktop holds the key.
    QCOMPARE(m_boxes->boxes().size(), 0);

    const xcb_window_t ring = xcb_window_t(m_window->winId());
    for (int round = 0; round < 2; ++round) {
        const QDBusReply<bool> sent =
            backend.call(QStringLiteral("Activate"), QStringLiteral("show"));
        QVERIFY(sent.isValid() && sent.value());
        QVERIFY(WaitRingAtRest(*m_x, ring));
        QVERIFY(WaylandKeys(QStringLiteral("Escape")));
        QVERIFY(WaitRingHidden(*m_x, ring));
    }
    // Another shortcut of the session is not the ring's.
    (void)backend.call(QStringLiteral("Activate"), QStringLiteral("other"));
    QTest::qWait(500);
    QVERIFY(!m_x->viewable(ring));
}

// The trigger the desktop assigned is on the keyboard page; xdg-desktop-portal 1.16 has no
// ConfigureShortcuts (version 1), so there is no button for the desktop's settings.
void TestPortalHotKey::keyboardPageShowsTheDesktopsTrigger() {
    QVERIFY(
        Backend().call(QStringLiteral("SetAnswer"), uint(0), QStringLiteral("Ctrl+Alt+K")).type() !=
        QDBusMessage::ErrorMessage);
    QVERIFY(StartRing());
    QCOMPARE(m_portal->trigger(), QStringLiteral("Ctrl+Alt+K"));
    QCOMPARE(m_portal->version(), 1u);
    bool configurable = true;
    QCOMPARE(KeyboardPageLine(&configurable),
             QStringLiteral("デスクトップのショートカット: Ctrl+Alt+K"));
    QVERIFY(!configurable);
    // Back from the dialog, the desktop still holds the key, not the X grab.
    QVERIFY(AltSpaceFree());
}

// A desktop that refuses the binding leaves the X grab in place; the keyboard page says so, and
// the first start tells once how to bind "kurolo --show".
void TestPortalHotKey::refusalKeepsTheXGrabAndSaysSo() {
    QVERIFY(Backend().call(QStringLiteral("SetAnswer"), uint(2), QString()).type() !=
            QDBusMessage::ErrorMessage);
    QVERIFY(StartRing());
    QCOMPARE(m_portal->state(), GlobalShortcutsPortal::State::Refused);
    QVERIFY(!AltSpaceFree());
    QTRY_COMPARE(m_boxes->boxes().size(), 1);
    QVERIFY2(m_boxes->boxes().first().text.contains(QStringLiteral("kurolo")) &&
                 m_boxes->boxes().first().text.contains(QStringLiteral("--show")),
             qPrintable(m_boxes->boxes().first().text));
    bool configurable = true;
    QCOMPARE(KeyboardPageLine(&configurable),
             QStringLiteral("デスクトップが登録を断りました（Xのホットキーを使います）"));
    QVERIFY(!configurable);
    QVERIFY(!AltSpaceFree());
}

QTEST_MAIN(TestPortalHotKey)
#include "tst_portalhotkey.moc"

// The hot key and the ring window's message procedure against a real X server (Xvfb +
// openbox): grabs refused by another client, xdotool key presses, the desktop library's client
// message, wheel, middle button and deactivation, all reaching a recording ring window.
#include "FakeRing.h"
#include "TestSupport.h"
#include "XTestClient.h"
#include "platform/x11/DeskHook.h"
#include "platform/x11/GlobalHotKey.h"
#include "ring/RingHotKey.h"

#include <QWheelEvent>
#include <QtTest>

#include <X11/keysym.h>

namespace {

// The Windows virtual-key code that registration takes. The grab probes use the server's own
// keycode for the same key instead, which is m_space.
constexpr qint32 kVkSpace = 0x20;
// A fixed wait rather than polling, because many tests check that something did not arrive.
// Polling for an empty list would pass at once, before a stray event had any time to show up.
constexpr int kSettleMs = 300; // long enough for every event of an xdotool command to arrive

// The combinations of lock keys the tests press around the hot key.
void toggleLocks(const QString& locks) {
    // Each press flips a lock, so calling this twice with the same list restores the starting
    // state. "Num_Lock Caps_Lock" becomes two xdotool commands.
    for (const QString& key : locks.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        Xdotool(QStringLiteral("key ") + key);
}

} // namespace

// Every test gets a fresh, hidden ring window from init(). It attaches the window with WatchWindow
// or registers a key at the platform level, provokes real X events through xdotool or m_x, waits,
// and compares what the ring recorded. Grabs and lock states live in the X server and outlast a
// single test, so each test must give back what it took.
class TestHotKey : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void keyPressReachesTheRing_data();
    void keyPressReachesTheRing();
    void keyMessageCarriesKeyAndModifiers_data();
    void keyMessageCarriesKeyAndModifiers();
    void keyHeldByAnotherClientIsRefused_data();
    void keyHeldByAnotherClientIsRefused();
    void otherRefusalsSayWhy();
    void settingTwiceLeavesOneRegistration();
    void releaseFreesTheKey();
    void hookMessage_data();
    void hookMessage();
    void desktopDoubleClickAndKeyFollowMouseOnly();
    void wheelAndMiddleButton_data();
    void wheelAndMiddleButton();
    void wheelAnywhereWhileShown_data();
    void wheelAnywhereWhileShown();
    void oneWheelMovePerEvent_data();
    void oneWheelMovePerEvent();
    void deactivation_data();
    void deactivation();
    void unwatchedWindowGetsNothing();

private:
    // Every combination of the lock modifiers on the root grab of Alt+Space, checked from a
    // client of our own: true when none of them is held by anyone else.
    bool altSpaceIsFree();
    void showRing();

    // One connection serves all tests, while the ring is rebuilt for each. The hot key is declared
    // after the ring, so it is also destroyed before it.
    std::unique_ptr<XTestClient> m_x;
    std::unique_ptr<FakeRing> m_ring;
    std::unique_ptr<platform::GlobalHotKey> m_hotKey;
    // The ring window's order: the held key is let go, then the new one set; true when granted.
    bool setHotKey(platform::KeyModifiers modifiers, qint32 vk) {
        // Without this reset the assignment below would build the new registration while the old
        // one still existed. Asking for the same key again would then be refused as
        // AlreadyRegistered.
        m_hotKey.reset();
        m_hotKey = RingHotKey::SetHotKey(m_ring.get(), QStringLiteral("KRLHOTKEY"),
                                         modifiers.toHotKeyForm(), vk);
        // SetHotKey hands back an object after a refusal as well, so the tests can still read
        // refusal() and atom() from m_hotKey.
        return m_hotKey->granted();
    }
    xcb_keycode_t m_space = 0;
    // NumLock's modifier bit, like the keycode above, depends on the server's keyboard map. Both
    // are looked up once in initTestCase() and stay fixed after that.
    quint16 m_numLock = 0;
};

void TestHotKey::initTestCase() {
    m_x = std::make_unique<XTestClient>();
    QVERIFY(m_x->ok());
    m_space = m_x->keycode(XK_space);
    QVERIFY(m_space != 0);
    // A mask of 0 would turn the NumLock cases into repeats of the plain ones, and they would pass
    // without testing anything.
    m_numLock = m_x->modifierOf(XK_Num_Lock);
    QVERIFY2(m_numLock != 0, "the test server maps NumLock to a modifier");
}

void TestHotKey::init() {
    m_ring = std::make_unique<FakeRing>();
    // Covers x 300 to 699 and y 250 to 549. The pointer positions used in the wheel and desktop
    // tests are chosen to lie inside or outside this area.
    m_ring->setGeometry(300, 250, 400, 300);
    // Forces the native window into existence while the ring is still hidden, since registering a
    // key and sending a client message both need its id.
    m_ring->winId();
}

void TestHotKey::cleanup() {
    // The key is released and the window unwatched while the ring still exists, and only then is
    // the ring destroyed. QtTest runs this after a failed test too, so a grab held in m_hotKey
    // does not leak into the next one.
    m_hotKey.reset();
    RingHotKey::UnwatchWindow(m_ring.get());
    m_ring.reset();
    QTest::qWait(50);
}

bool TestHotKey::altSpaceIsFree() {
    // X refuses a grab only when a different client holds the combination. The probe therefore
    // needs a connection other than the application's own, on which a repeated grab would simply
    // succeed.
    XTestClient checker;
    bool free = true;
    // Lock keys count as modifiers in a grab, so Alt+Space is four separate combinations. With Alt
    // as 0x08, CapsLock as 0x02 and NumLock as, say, 0x10, they are 0x08, 0x0A, 0x18 and 0x1A.
    for (quint16 locks : {quint16(0), quint16(XCB_MOD_MASK_LOCK), m_numLock,
                          quint16(XCB_MOD_MASK_LOCK | m_numLock)}) {
        const quint16 mods = quint16(XCB_MOD_MASK_1 | locks);
        // A grab that succeeds is given back at once, or the probe itself would block the next
        // registration. One refused combination is enough for the answer false.
        if (checker.grabKey(m_space, mods))
            checker.ungrabKey(m_space, mods);
        else
            free = false;
    }
    return free;
}

void TestHotKey::showRing() {
    m_ring->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ring.get()));
    // Read after the window is exposed, so that a shift made by the window manager by then is
    // included. At the geometry set in init() the centre is (499, 399).
    const QPoint centre = m_ring->geometry().center();
    QVERIFY(Xdotool(QStringLiteral("mousemove %1 %2").arg(centre.x()).arg(centre.y())));
    QTest::qWait(100);
}

void TestHotKey::keyPressReachesTheRing_data() {
    QTest::addColumn<QString>("locks");
    QTest::newRow("no lock") << "";
    QTest::newRow("NumLock on") << "Num_Lock";
    QTest::newRow("CapsLock on") << "Caps_Lock";
    QTest::newRow("both on") << "Num_Lock Caps_Lock";
}

void TestHotKey::keyPressReachesTheRing() {
    QFETCH(QString, locks);
    // Centering only for the mouse: a real key press (a message carrying the key) does not move it.
    m_ring->value.behaviour.centreOnPointer = true;
    // With this setting the recorded value tells the two origins apart: a summons by key records
    // false, one by mouse would record true.
    m_ring->value.behaviour.centreOnPointerMouseOnly = true;
    QVERIFY(setHotKey(platform::KeyModifiers::Alt, kVkSpace));
    QCOMPARE(m_hotKey->atom(), quint32(m_x->atom("KRLHOTKEY", true)));
    RingHotKey::WatchWindow(m_ring.get(), *m_ring);

    toggleLocks(locks);
    const bool sent = Xdotool(QStringLiteral("key alt+space"));
    QTest::qWait(kSettleMs);
    // The locks are flipped back before the result is checked. QVERIFY returns from the function
    // on failure, which would leave a lock on for all later tests.
    toggleLocks(locks);
    QVERIFY(sent);
    // Exactly one entry: the press must arrive whatever the lock state, and must not arrive once
    // per grabbed lock combination.
    QCOMPARE(m_ring->hotKeys, QList<bool>{false});

    // The same key without its modifier, or with one more, is not the hot key.
    QVERIFY(Xdotool(QStringLiteral("key ctrl+alt+space shift+alt+space")));
    QTest::qWait(kSettleMs);
    // The list is not cleared in between, so a size still at 1 means that neither extra
    // combination fired.
    QCOMPARE(m_ring->hotKeys.size(), 1);
}

void TestHotKey::keyMessageCarriesKeyAndModifiers_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("vk");
    QTest::addColumn<QString>("keys");
    // The modifiers column is a sum of Alt 1, Ctrl 2 and Shift 4, so 3 is Ctrl+Alt and 6 is
    // Ctrl+Shift.
    QTest::newRow("Alt+Space") << 1 << 0x20 << "alt+space";
    QTest::newRow("Ctrl+Alt+K") << 3 << 0x4B << "ctrl+alt+k";
    QTest::newRow("Shift+F5") << 4 << 0x74 << "shift+F5";
    QTest::newRow("Ctrl+Shift+7") << 6 << 0x37 << "ctrl+shift+7";
    // A code that two keys give fires from either of them.
    QTest::newRow("Ctrl+Enter, main key") << 2 << 0x0D << "ctrl+Return";
    QTest::newRow("Ctrl+Enter, keypad key") << 2 << 0x0D << "ctrl+KP_Enter";
}

void TestHotKey::keyMessageCarriesKeyAndModifiers() {
    QFETCH(int, modifiers);
    QFETCH(int, vk);
    QFETCH(QString, keys);
    const quint64 window = quint64(m_ring->winId());
    QList<QPair<qint32, qint32>> messages;
    // Goes below RingHotKey and listens at the platform level, where the identifier and the packed
    // key value can be seen before the ring turns them into a summons.
    platform::SetHotKeyMessageHandler(window, [&messages](qint32 identifier, qint32 pressedKey) {
        messages.append({identifier, pressedKey});
    });
    QCOMPARE(platform::RegisterHotKey(window, 4711,
                                      platform::KeyModifiers::fromHotKeyForm(modifiers), vk),
             platform::HotKeyRefusal::None);
    QVERIFY(Xdotool(QStringLiteral("key ") + keys));
    QTest::qWait(kSettleMs);
    // Done before the comparisons, because a failing one returns at once and the handler refers to
    // the local list.
    platform::UnregisterHotKey(window, 4711);
    platform::SetHotKeyMessageHandler(window, {});
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].first, 4711);
    // Alt+Space gives 0x20 << 16 | 1 = 0x200001, the value hookMessage() sends to imitate a key
    // press. The key code in the upper half keeps the result from being 0, which stands for a
    // summons by mouse.
    QCOMPARE(messages[0].second, qint32(vk << 16 | modifiers)); // Windows' layout, never 0
}

void TestHotKey::keyHeldByAnotherClientIsRefused_data() {
    QTest::addColumn<bool>("withCaps");
    QTest::addColumn<bool>("withNum");
    // The other client holds one of the combinations; ours would have got the others first.
    QTest::newRow("plain") << false << false;
    QTest::newRow("with CapsLock") << true << false;
    QTest::newRow("with NumLock") << false << true;
    QTest::newRow("with both locks") << true << true;
}

void TestHotKey::keyHeldByAnotherClientIsRefused() {
    QFETCH(bool, withCaps);
    QFETCH(bool, withNum);
    // Only this one combination is taken, and the three others stay free for the attempt below. A
    // registration that settled for part of them would wrongly count as granted.
    const quint16 held =
        quint16(XCB_MOD_MASK_1 | (withCaps ? XCB_MOD_MASK_LOCK : 0) | (withNum ? m_numLock : 0));
    XTestClient other;
    QVERIFY(other.grabKey(m_space, held));

    RingHotKey::WatchWindow(m_ring.get(), *m_ring);
    // One combination in foreign hands refuses the whole hot key.
    QVERIFY(!setHotKey(platform::KeyModifiers::Alt, kVkSpace));
    QCOMPARE(m_hotKey->refusal(), platform::HotKeyRefusal::HeldByAnotherClient);
    QVERIFY2(m_hotKey->atom() != 0, "the atom stays held after a refusal");
    // And the refusal says why.
    QCOMPARE(platform::RegisterHotKey(quint64(m_ring->winId()), 4712, platform::KeyModifiers::Alt,
                                      kVkSpace),
             platform::HotKeyRefusal::HeldByAnotherClient);

    // Nothing of the attempt stays grabbed: once the other client lets go, all is free.
    other.ungrabKey(m_space, held);
    QVERIFY(altSpaceIsFree());
    // The ring is still being watched, so a grab left over from the refused attempt would show up
    // here as a summons.
    QVERIFY(Xdotool(QStringLiteral("key alt+space")));
    QTest::qWait(kSettleMs);
    QCOMPARE(m_ring->hotKeys.size(), 0);

    // The next attempt (after the options dialog) gets it.
    QVERIFY(setHotKey(platform::KeyModifiers::Alt, kVkSpace));
    // The counterpart of the check above: after a grant the probe from another client must meet
    // the grabs.
    QVERIFY(!altSpaceIsFree());
}

void TestHotKey::otherRefusalsSayWhy() {
    using platform::HotKeyRefusal;
    const quint64 window = quint64(m_ring->winId());
    // 0xE8 is no key on any keyboard map.
    QCOMPARE(platform::RegisterHotKey(window, 4711, platform::KeyModifiers::Alt, 0xE8),
             HotKeyRefusal::NoKeycode);
    QCOMPARE(platform::RegisterHotKey(window, 4711, platform::KeyModifiers::Alt, kVkSpace),
             HotKeyRefusal::None);
    // The key differs from the registered one, so only the identifier can be the cause. The next
    // call turns this round, with a new identifier and the same key.
    QCOMPARE(platform::RegisterHotKey(window, 4711, platform::KeyModifiers::Ctrl, kVkSpace),
             HotKeyRefusal::AlreadyRegistered); // the same identifier
    QCOMPARE(platform::RegisterHotKey(window, 4712, platform::KeyModifiers::Alt, kVkSpace),
             HotKeyRefusal::AlreadyRegistered); // the same key
    platform::UnregisterHotKey(window, 4711);
    // A single unregister is enough, so the refused second request for Alt+Space added no grab of
    // its own.
    QVERIFY(altSpaceIsFree());
}

void TestHotKey::settingTwiceLeavesOneRegistration() {
    RingHotKey::WatchWindow(m_ring.get(), *m_ring);
    // Both rounds must be granted, which works only because setHotKey() lets the old key go first.
    // The single press that follows must then summon the ring once, not twice.
    for (int i = 0; i < 2; ++i)
        QVERIFY(setHotKey(platform::KeyModifiers::Alt, kVkSpace));
    QVERIFY(Xdotool(QStringLiteral("key alt+space")));
    QTest::qWait(kSettleMs);
    QCOMPARE(m_ring->hotKeys.size(), 1);
    // The options dialog's order: release, then set again.
    QVERIFY(setHotKey(platform::KeyModifiers::Alt, kVkSpace));
    QVERIFY(Xdotool(QStringLiteral("key alt+space")));
    QTest::qWait(kSettleMs);
    QCOMPARE(m_ring->hotKeys.size(), 2);
}

void TestHotKey::releaseFreesTheKey() {
    RingHotKey::WatchWindow(m_ring.get(), *m_ring);
    QVERIFY(setHotKey(platform::KeyModifiers::Alt, kVkSpace));
    // Shows that the probe does see the grabs, which gives the opposite result after the release
    // its meaning.
    QVERIFY(!altSpaceIsFree());
    m_hotKey.reset();
    QVERIFY(altSpaceIsFree());
    QVERIFY(Xdotool(QStringLiteral("key alt+space")));
    QTest::qWait(kSettleMs);
    QCOMPARE(m_ring->hotKeys.size(), 0);

    // A key that has no keycode in the keyboard map is refused; key 0 registers nothing.
    QVERIFY(!setHotKey({}, 0xE8));
    QCOMPARE(m_hotKey->refusal(), platform::HotKeyRefusal::NoKeycode);
    // Key 0 counts as granted although nothing is grabbed, so "no hot key" is not reported as a
    // failure.
    QVERIFY(setHotKey({}, 0));
    QVERIFY(altSpaceIsFree());
}

void TestHotKey::hookMessage_data() {
    QTest::addColumn<bool>("centering");
    QTest::addColumn<bool>("mouseOnly");
    QTest::addColumn<bool>("hotKeySet");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<quint32>("pressedKey");
    QTest::addColumn<QList<bool>>("expected"); // movePointer of each summons
    const QList<bool> none;
    // The rows spell out one rule: the pointer moves when centering is on and either mouse-only is
    // off or the pressed key is 0. Mouse-only without centering therefore moves nothing, and
    // 0x200001 is Alt+Space as a real key press would pack it.
    QTest::newRow("hook, centering off")
        << false << false << true << "atom" << 0u << QList<bool>{false};
    QTest::newRow("hook, centering") << true << false << true << "atom" << 0u << QList<bool>{true};
    QTest::newRow("hook, centering mouse only")
        << true << true << true << "atom" << 0u << QList<bool>{true};
    QTest::newRow("key, centering")
        << true << false << true << "atom" << 0x200001u << QList<bool>{true};
    QTest::newRow("key, centering mouse only")
        << true << true << true << "atom" << 0x200001u << QList<bool>{false};
    QTest::newRow("key, mouse only without centering")
        << false << true << true << "atom" << 0x200001u << QList<bool>{false};
    // The message is recognised by its atom alone, so the mouse can summon the ring even when no
    // hot key is registered.
    QTest::newRow("hook without a hot key set")
        << true << true << false << "atom" << 0u << QList<bool>{true};
    QTest::newRow("foreign identifier") << true << false << true << "foreign" << 0u << none;
    QTest::newRow("identifier 0") << true << false << true << "zero" << 0u << none;
}

void TestHotKey::hookMessage() {
    QFETCH(bool, centering);
    QFETCH(bool, mouseOnly);
    QFETCH(bool, hotKeySet);
    QFETCH(QString, identifier);
    QFETCH(quint32, pressedKey);
    QFETCH(QList<bool>, expected);
    m_ring->value.behaviour.centreOnPointer = centering;
    m_ring->value.behaviour.centreOnPointerMouseOnly = mouseOnly;
    // Left out in one row, where the ring must still answer the message through WatchWindow alone.
    if (hotKeySet)
        QVERIFY(setHotKey(platform::KeyModifiers::Alt, kVkSpace));
    RingHotKey::WatchWindow(m_ring.get(), *m_ring);

    // The desktop library looks the atom up and never creates it: it must exist by now.
    const xcb_atom_t atom = m_x->atom(platform::kHotKeyAtomName, true);
    QVERIFY(atom != XCB_ATOM_NONE);
    QCOMPARE(RingHotKey::HotKeyAtom(), quint32(atom));
    quint32 id = atom;
    // Here the lookup may create the name, so the identifier is a real atom that merely isn't the
    // ring's. The message type stays correct in every row, and only the first data word decides
    // whether the ring reacts.
    if (identifier == QLatin1String("foreign"))
        id = m_x->atom("KUROLO_SOMETHING_ELSE", false);
    else if (identifier == QLatin1String("zero"))
        id = 0;
    m_x->sendClientMessage(xcb_window_t(m_ring->winId()), atom, {id, pressedKey, 12345});
    QTest::qWait(kSettleMs);
    QCOMPARE(m_ring->hotKeys, expected);
}

void TestHotKey::desktopDoubleClickAndKeyFollowMouseOnly() {
    m_ring->value.behaviour.centreOnPointer = true;
    m_ring->value.behaviour.centreOnPointerMouseOnly = true;
    QVERIFY(setHotKey(platform::KeyModifiers::Alt, kVkSpace));
    RingHotKey::WatchWindow(m_ring.get(), *m_ring);
    QCOMPARE(platform::HookDeskTop(quint32(m_ring->winId())), 1);
    // The point lies below the area set for the ring, on the desktop, and 80 ms between the clicks
    // is short enough to make them a double-click.
    const bool clicked = Xdotool(QStringLiteral("mousemove 100 900 click --repeat 2 --delay 80 1"));
    // The expected list is ordered, so the summons from the mouse has to be recorded before the
    // key is pressed.
    QTest::qWait(600);
    const bool pressed = Xdotool(QStringLiteral("key alt+space"));
    QTest::qWait(kSettleMs);
    // Unhooked before the checks, so that a failed command does not leave the desktop hook in
    // place for later tests.
    platform::UnHookDeskTop();
    QVERIFY(clicked && pressed);
    // The double-click moves the pointer, the key does not.
    QCOMPARE(m_ring->hotKeys, (QList<bool>{true, false}));
}

void TestHotKey::wheelAndMiddleButton_data() {
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QList<bool>>("wheels");
    QTest::addColumn<int>("dblClicks");
    // X reports the wheel as buttons: 4 is up, 5 is down, 6 and 7 are horizontal. The ring records
    // true for down and false for up, and ignores the horizontal pair.
    QTest::newRow("wheel up") << "click 4" << QList<bool>{false} << 0;
    QTest::newRow("wheel down") << "click 5" << QList<bool>{true} << 0;
    QTest::newRow("three notches down")
        << "click --repeat 3 --delay 60 5" << QList<bool>{true, true, true} << 0;
    QTest::newRow("up then down") << "click 4 sleep 0.1 click 5" << QList<bool>{false, true} << 0;
    QTest::newRow("horizontal wheel") << "click 6 sleep 0.1 click 7" << QList<bool>{} << 0;
    QTest::newRow("middle button") << "click 2" << QList<bool>{} << 1;
    // Qt delivers the second of two quick presses as a double-click event instead of a press. Both
    // kinds must count, or fast clicking would lose every second one.
    QTest::newRow("middle twice quickly") << "click --repeat 2 --delay 80 2" << QList<bool>{} << 2;
    QTest::newRow("left button") << "click 1" << QList<bool>{} << 0;
    QTest::newRow("right button") << "click 3" << QList<bool>{} << 0;
}

void TestHotKey::wheelAndMiddleButton() {
    QFETCH(QString, clicks);
    QFETCH(QList<bool>, wheels);
    QFETCH(int, dblClicks);
    RingHotKey::WatchWindow(m_ring.get(), *m_ring);
    showRing();
    // Drops whatever was recorded while the window appeared and the pointer moved in, leaving only
    // the effect of the clicks.
    m_ring->reset();
    QVERIFY(Xdotool(clicks));
    QTest::qWait(kSettleMs);
    QCOMPARE(m_ring->wheels, wheels);
    QCOMPARE(m_ring->dblClicks, dblClicks);
}

void TestHotKey::wheelAnywhereWhileShown_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("overOther");
    QTest::newRow("the bare desktop") << QPoint(60, 1000) << false;
    // Inside the second window, which covers x 1300 to 1699 and y 100 to 499.
    QTest::newRow("another window") << QPoint(1500, 300) << true;
    QTest::newRow("the ring's own window") << QPoint(500, 400) << false;
}

// While the ring is shown it has the keyboard, and the wheel turns it wherever the pointer is;
// hidden, the wheel is the other windows' again.
void TestHotKey::wheelAnywhereWhileShown() {
    QFETCH(QPoint, at);
    QFETCH(bool, overOther);
    // Counts the wheel events that reach a window other than the ring, to show who received a
    // notch and not only that the ring did.
    struct WheelCounter : QWidget {
        int wheels = 0;
        void wheelEvent(QWheelEvent*) override { ++wheels; }
    } other;
    other.setGeometry(1300, 100, 400, 400);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    RingHotKey::WatchWindow(m_ring.get(), *m_ring);
    showRing();
    m_ring->reset();
    const QString move = QStringLiteral("mousemove %1 %2 sleep 0.1 ").arg(at.x()).arg(at.y());
    QVERIFY(Xdotool(move + QStringLiteral("click 5 sleep 0.1 click 4")));
    QTest::qWait(kSettleMs);
    QCOMPARE(m_ring->wheels, (QList<bool>{true, false}));
    // The ring takes the wheel away from the window under the pointer; the two do not share it.
    QCOMPARE(other.wheels, 0);

    m_ring->hide();
    QTest::qWait(100);
    m_ring->reset();
    // The pointer goes back to the same place, so the hidden ring is the only difference from the
    // first half.
    QVERIFY(Xdotool(move + QStringLiteral("click 5")));
    QTest::qWait(kSettleMs);
    QCOMPARE(m_ring->wheels, QList<bool>());
    // Only the row with the pointer over the second window expects a count. In the others no
    // window of this test is there to take the notch.
    QCOMPARE(other.wheels, overOther ? 1 : 0);
}

void TestHotKey::oneWheelMovePerEvent_data() {
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<QList<bool>>("wheels");
    // Qt gives 120 units per notch. Only the sign counts: 240 is still one move up, and -15 is
    // already one move down.
    QTest::newRow("two notches up in one event") << QPoint(0, 240) << QList<bool>{false};
    QTest::newRow("two notches down in one event") << QPoint(0, -240) << QList<bool>{true};
    QTest::newRow("a fraction of a notch") << QPoint(0, -15) << QList<bool>{true};
    QTest::newRow("no turn") << QPoint(0, 0) << QList<bool>{};
    // With Alt held, Qt reports a vertical wheel on the x axis, so one notch down arrives as
    // (-120, 0) and must still turn the ring.
    QTest::newRow("vertical turned horizontal by Alt") << QPoint(-120, 0) << QList<bool>{true};
}

void TestHotKey::oneWheelMovePerEvent() {
    QFETCH(QPoint, angle);
    QFETCH(QList<bool>, wheels);
    RingHotKey::WatchWindow(m_ring.get(), *m_ring);
    const Qt::KeyboardModifiers modifiers =
        angle.y() == 0 && angle.x() != 0 ? Qt::AltModifier : Qt::NoModifier;
    // Built by hand because an xdotool click can only produce whole single notches. sendEvent()
    // delivers it before returning, so no wait is needed.
    QWheelEvent event(QPointF(10, 10), QPointF(310, 260), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_ring.get(), &event);
    QCOMPARE(m_ring->wheels, wheels);
}

void TestHotKey::deactivation_data() {
    QTest::addColumn<bool>("ringHidden");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("hides");
    // Only this row expects a hide: the whole application lost the focus while the ring was
    // showing. A ring that is already hidden, a window that went away by itself and a move to one
    // of our own windows must each leave the count at 0.
    QTest::newRow("another client activated") << false << "other client" << 1;
    QTest::newRow("ring already hidden") << true << "other client" << 0;
    QTest::newRow("window made invisible") << false << "invisible" << 0;
    QTest::newRow("own second window activated") << false << "own window" << 0;
}

void TestHotKey::deactivation() {
    QFETCH(bool, ringHidden);
    QFETCH(QString, how);
    QFETCH(int, hides);
    RingHotKey::WatchWindow(m_ring.get(), *m_ring);
    showRing();
    m_ring->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_ring.get()));
    // The application must be seen active first; otherwise the later wait for the inactive state
    // could be met before anything had happened.
    QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    m_ring->setRingHidden(ringHidden);

    xcb_window_t other = 0;
    // Constructed in every row but shown only in the last, so it cannot take the activation in the
    // others.
    QWidget own;
    if (how == QLatin1String("other client")) {
        other = m_x->createWindow(900, 600, 200, 150, true);
        QTest::qWait(200);
        QVERIFY(Xdotool(QStringLiteral("windowactivate --sync %1").arg(other)));
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationInactive);
    } else if (how == QLatin1String("invisible")) {
        m_ring->hide();
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationInactive);
    } else {
        own.setGeometry(900, 600, 200, 150);
        own.show();
        own.activateWindow();
        // The focus leaves the ring but stays within the application, which is why this branch
        // does not wait for the inactive state.
        QVERIFY(QTest::qWaitForWindowActive(&own));
    }
    // Gives an unwanted hide time to arrive, without which the rows that expect 0 would prove
    // little.
    QTest::qWait(kSettleMs);
    if (other)
        m_x->destroyWindow(other);
    QCOMPARE(m_ring->windowHides, hides);
}

void TestHotKey::unwatchedWindowGetsNothing() {
    // The key is really granted here, so the silence below comes from unwatching and not from a
    // missing grab.
    QVERIFY(setHotKey(platform::KeyModifiers::Alt, kVkSpace));
    RingHotKey::WatchWindow(m_ring.get(), *m_ring);
    RingHotKey::UnwatchWindow(m_ring.get());
    showRing();
    const xcb_atom_t atom = m_x->atom(platform::kHotKeyAtomName, true);
    // The same message that summons a watched ring: the right type, the right identifier, and 0
    // for the mouse.
    m_x->sendClientMessage(xcb_window_t(m_ring->winId()), atom, {atom, 0, 1});
    QVERIFY(Xdotool(QStringLiteral("key alt+space click 2 click 5")));
    QTest::qWait(kSettleMs);
    QCOMPARE(m_ring->hotKeys.size(), 0);
    QCOMPARE(m_ring->dblClicks, 0);
    QCOMPARE(m_ring->wheels.size(), 0);

    // Watched again, everything arrives once more.
    RingHotKey::WatchWindow(m_ring.get(), *m_ring);
    QVERIFY(Xdotool(QStringLiteral("key alt+space click 2 click 5")));
    QTest::qWait(kSettleMs);
    // The counts were checked to be 0 above and never reset, so 1 each means that every event
    // arrived exactly once.
    QCOMPARE(m_ring->hotKeys.size(), 1);
    QCOMPARE(m_ring->dblClicks, 1);
    QCOMPARE(m_ring->wheels.size(), 1);
}

// Creates the application object and runs the test slots in the order of their declaration. The
// class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestHotKey)
#include "tst_hotkey.moc"

// The mouse trigger against a real X server with openbox: the grabbed button with its modifiers
// shows the ring from anywhere, the same button without them still reaches the window below, a
// grab another client holds is told once, and a press while the ring is shown does the hot-key
// action.
#include "FakeRingServices.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "XTestClient.h"
#include "app/ProgramRingServices.h"
#include "model/ItemFile.h"
#include "ring/RingWindow.h"
#include "settings/MouseTrigger.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>
#include <QtTest>

namespace {

// A plain window that counts the presses of each button it gets.
class PressCounter : public QWidget {
public:
    QMap<int, int> presses;

protected:
    void mousePressEvent(QMouseEvent* event) override { ++presses[int(event->button())]; }
};

// xdotool's names of the modifiers, in hot-key form with 8 for Super.
QStringList ModifierKeys(qint32 modifiers) {
    QStringList keys;
    if (modifiers & MouseTrigger::kCtrl)
        keys << QStringLiteral("ctrl");
    if (modifiers & MouseTrigger::kShift)
        keys << QStringLiteral("shift");
    if (modifiers & MouseTrigger::kAlt)
        keys << QStringLiteral("alt");
    if (modifiers & MouseTrigger::kSuper)
        keys << QStringLiteral("super");
    return keys;
}

// Presses button at (x, y) with the modifier keys held.
bool Press(int button, qint32 modifiers, QPoint at) {
    const QString held = ModifierKeys(modifiers).join(QLatin1Char('+'));
    QString command = QStringLiteral("mousemove %1 %2 ").arg(at.x()).arg(at.y());
    if (!held.isEmpty())
        command += QStringLiteral("keydown %1 ").arg(held);
    command += QStringLiteral("click %1").arg(button);
    if (!held.isEmpty())
        command += QStringLiteral(" keyup %1").arg(held);
    return Xdotool(command);
}

} // namespace

class TestMouseTrigger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void buttonShowsTheRing_data();
    void buttonShowsTheRing();
    void otherPressesReachTheWindowBelow();
    void refusedGrabIsToldOnce();
    void pressWhileShownFollowsHotKeyAction_data();
    void pressWhileShownFollowsHotKeyAction();
    void optionsChangeTheTrigger();

private:
    void load(qint32 button, qint32 modifiers, qint16 hotKeyAction = 0);
    void waitIdle();

    std::unique_ptr<XTestClient> m_x;
    std::unique_ptr<ScopedProgramFolder> m_folder;
    QTemporaryDir m_work;
    QString m_record;
    ProgramRingServices m_program;
    std::unique_ptr<FakeRingServices> m_services;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    QPointer<RingWindow> m_window;
};

void TestMouseTrigger::initTestCase() {
    m_x = std::make_unique<XTestClient>();
    QVERIFY(m_x->ok());
    m_folder = std::make_unique<ScopedProgramFolder>();
    m_record = m_work.filePath(QStringLiteral("record"));
    qputenv("KUROLO_RECORD", m_record.toLocal8Bit());
    auto group = std::make_shared<Group>();
    group->SetCaption(QStringLiteral("G"));
    for (int i = 0; i < 3; ++i) {
        auto item = std::make_shared<ShortcutItem>();
        item->SetCaption(QStringLiteral("item%1").arg(i));
        item->SetPath(FixturesFolder() + QStringLiteral("/launch/record.sh"));
        item->SetParameter(QStringLiteral("item%1").arg(i));
        QVERIFY(i == 0 ? group->SetItem(0, item) : bool(group->Add(item)));
    }
    QVERIFY(SaveItems({group}, m_folder->file(QStringLiteral("items.xml"))).ok());
}

void TestMouseTrigger::load(qint32 button, qint32 modifiers, qint16 hotKeyAction) {
    Settings settings = RingAt({960, 540});
    settings.ring.Smooth = 10;
    settings.ring.RoteTime = 50;
    SetDefaultShortKeys(settings.keys);
    settings.keys.HotKeyCode = 0; // the trigger alone
    settings.keys.mouseTriggerButton = button;
    settings.keys.mouseTriggerShift = modifiers;
    settings.behaviour.hotKeyAction = HotKeyAction(hotKeyAction);
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_services = std::make_unique<FakeRingServices>(&m_program);
    m_window = new RingWindow(settings, *m_services);
    m_window->Load();
    QVERIFY(!m_window->Unloaded());
}

void TestMouseTrigger::waitIdle() {
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->State().busy, 5000);
    QTest::qWait(50);
}

void TestMouseTrigger::cleanup() {
    if (m_window)
        m_window->Unload();
    QTRY_VERIFY(!m_window);
    m_services.reset();
    m_boxes.reset();
    QFile::remove(m_record);
}

void TestMouseTrigger::buttonShowsTheRing_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("numLock");
    QTest::newRow("middle with Ctrl") << 2 << int(MouseTrigger::kCtrl) << false;
    QTest::newRow("back alone") << 8 << 0 << false;
    QTest::newRow("forward with Shift and Alt")
        << 9 << int(MouseTrigger::kShift | MouseTrigger::kAlt) << false;
    QTest::newRow("middle with Super") << 2 << int(MouseTrigger::kSuper) << false;
    QTest::newRow("back with Ctrl, NumLock on") << 8 << int(MouseTrigger::kCtrl) << true;
}

void TestMouseTrigger::buttonShowsTheRing() {
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(bool, numLock);
    load(button, modifiers);
    QVERIFY(
        m_services->calls.contains(QStringLiteral("grab mouse %1 %2").arg(button).arg(modifiers)));
    QVERIFY(m_boxes->boxes().isEmpty());
    if (numLock)
        QVERIFY(Xdotool(QStringLiteral("key Num_Lock")));
    const bool pressed = Press(button, modifiers, {200, 200});
    if (numLock)
        QVERIFY(Xdotool(QStringLiteral("key Num_Lock")));
    QVERIFY(pressed);
    QTRY_VERIFY(!m_window->isRingHidden());
    waitIdle();
    // The ring takes keys as after the hot key: Esc hides it again.
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::focusWindow() == m_window->windowHandle(), 5000);
    QVERIFY(Xdotool(QStringLiteral("key Escape")));
    QTRY_VERIFY(m_window->isRingHidden());
}

void TestMouseTrigger::otherPressesReachTheWindowBelow() {
    load(2, MouseTrigger::kCtrl);
    PressCounter below;
    below.setGeometry(100, 100, 300, 300);
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    // Without its modifier the button is the window's; so is every other button.
    QVERIFY(Press(2, 0, {250, 250}));
    QVERIFY(Press(2, MouseTrigger::kShift, {250, 250}));
    QVERIFY(Press(1, MouseTrigger::kCtrl, {250, 250}));
    QTRY_COMPARE(below.presses.value(int(Qt::MiddleButton)), 2);
    QTRY_COMPARE(below.presses.value(int(Qt::LeftButton)), 1);
    QVERIFY(m_window->isRingHidden());
    // With it, the window does not see the press.
    QVERIFY(Press(2, MouseTrigger::kCtrl, {250, 250}));
    QTRY_VERIFY(!m_window->isRingHidden());
    QCOMPARE(below.presses.value(int(Qt::MiddleButton)), 2);
}

void TestMouseTrigger::refusedGrabIsToldOnce() {
    XTestClient other;
    QVERIFY(other.grabButton(8, 0));
    load(8, 0);
    QCOMPARE(m_boxes->boxes().size(), 1);
    QVERIFY(m_boxes->boxes().first().text.contains(QStringLiteral("戻るボタン")));
    // Closing the options dialog grabs again and is refused again, without a second box.
    m_services->optionsOk = [](Settings&) {};
    m_window->OptionCommand();
    QCOMPARE(m_boxes->boxes().size(), 1);
    // The program goes on: the other client's grab is untouched, and another trigger works.
    QVERIFY(!m_window->Unloaded());
    m_services->optionsOk = [](Settings& s) { s.keys.mouseTriggerButton = 9; };
    m_window->OptionCommand();
    QCOMPARE(m_boxes->boxes().size(), 1);
    QVERIFY(Press(9, 0, {300, 300}));
    QTRY_VERIFY(!m_window->isRingHidden());
    other.ungrabButton(8, 0);
}

void TestMouseTrigger::pressWhileShownFollowsHotKeyAction_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("shownAfter");
    QTest::addColumn<bool>("launched");
    QTest::newRow("nothing") << 0 << true << false;
    QTest::newRow("hide") << 1 << false << false;
    QTest::newRow("launch") << 2 << false << true;
}

void TestMouseTrigger::pressWhileShownFollowsHotKeyAction() {
    QFETCH(int, action);
    QFETCH(bool, shownAfter);
    QFETCH(bool, launched);
    load(9, 0, qint16(action));
    QVERIFY(Press(9, 0, {200, 200}));
    QTRY_VERIFY(!m_window->isRingHidden());
    waitIdle();
    // Over the ring's own window too: the grab is the root's.
    QVERIFY(Press(9, 0, {960, 540}));
    if (shownAfter) {
        QTest::qWait(300);
        QVERIFY(!m_window->isRingHidden());
    } else {
        QTRY_VERIFY(m_window->isRingHidden());
    }
    if (launched)
        QTRY_VERIFY(QFileInfo::exists(m_record));
    else
        QVERIFY(!QFileInfo::exists(m_record));
}

void TestMouseTrigger::optionsChangeTheTrigger() {
    load(8, 0);
    // The old button is let go, the new one taken; "none" holds nothing.
    m_services->optionsOk = [](Settings& s) {
        s.keys.mouseTriggerButton = 2;
        s.keys.mouseTriggerShift = MouseTrigger::kAlt;
    };
    m_window->OptionCommand();
    XTestClient checker;
    QVERIFY(checker.grabButton(8, 0));
    checker.ungrabButton(8, 0);
    QVERIFY(!checker.grabButton(2, XCB_MOD_MASK_1));
    m_services->optionsOk = [](Settings& s) { s.keys.mouseTriggerButton = 0; };
    m_window->OptionCommand();
    QVERIFY(checker.grabButton(2, XCB_MOD_MASK_1));
    checker.ungrabButton(2, XCB_MOD_MASK_1);
    QVERIFY(m_boxes->boxes().isEmpty());
}

QTEST_MAIN(TestMouseTrigger)
#include "tst_mousetrigger.moc"

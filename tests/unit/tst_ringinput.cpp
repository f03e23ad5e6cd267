/*
 * Feeds RingInput with keys, mouse and wheel input and compares the requests it makes of its
 * target, which a fake target writes to a log as short strings. Settings, state, target and input
 * start afresh for each test. Target and input work on the same RingState, so a slide or group
 * change made by the target decides what the input's next search finds. A key passes through jump
 * keys, short keys and access keys, with ShortKeyPriority deciding which of the first two goes
 * first. While the state is busy, keys, drags and wheel turns are dropped, but button presses,
 * releases and double clicks are served.
 */
#include "TestItems.h"
#include "TestSettings.h"
#include "platform/x11/KeyMap.h"
#include "ring/JumpKeys.h"
#include "ring/RingFramePlan.h"
#include "ring/RingInput.h"
#include "ring/RingInputTarget.h"
#include "ring/ShortKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QtTest>
#include <functional>

// Stands in for the ring window: records every request in order. A slide turns the current
// group's index as the real one does, so repeated searches see the new selection; each
// animation raises busy and runs duringAnimation in between, as its message loop would.
class FakeTarget : public RingInputTarget {
public:
    explicit FakeTarget(RingState& state) : m_state(state) {}

    QStringList log;
    std::function<void()> duringAnimation;

    // The request is logged first, then the index turns, and the animation comes last, so
    // duringAnimation already sees the new selection. With item 5 of 7 selected, 2 steps give 7,
    // which wraps to 0.
    void SlideItems(qint16 steps) override {
        log << QStringLiteral("slide %1").arg(steps);
        // value() gives a null pointer for an index outside the list, so without a current group
        // the slide is just logged and animated.
        if (const GroupPtr g = m_state.Groups.value(m_state.CurrentGroup))
            g->SetItemIndex(qint16(RingFramePlan::WrapIndex(g->ItemIndex() + steps, g->ItemNum())));
        Animate();
    }
    // The log shows the index as it was asked for, while CurrentGroup gets the wrapped one: with
    // three groups, 3 is logged as 3 and selects group 0.
    void ChangeGroup(qint16 groupIndex, bool inward, bool clockwise, bool showNew) override {
        log << QStringLiteral("group %1 %2 %3 %4")
                   .arg(groupIndex)
                   .arg(inward ? "in" : "out", clockwise ? "cw" : "ccw", showNew ? "show" : "-");
        m_state.CurrentGroup =
            qint16(RingFramePlan::WrapIndex(groupIndex, int(m_state.Groups.size())));
        Animate();
    }
    void ReturnToFirst() override { log << "first"; }
    void WindowHide() override { log << "windowhide"; }
    void HideCommand() override { log << "hide"; }
    void LaunchCommand() override { log << "launch"; }
    void FolderOpenCommand() override { log << "folder"; }
    // The tag entry shows which item a following launch is meant for.
    void SetCommandItem(qint16 index) override { log << QStringLiteral("tag %1").arg(index); }
    // Kept apart from the log, so tests that compare the log need not list the captions.
    void SetPopupCaptions(const QString& exe, const QString& folder, const QString& edit) override {
        captions = {exe, folder, edit};
    }
    void ShowPopup(QPointF pos) override {
        log << QStringLiteral("popup %1,%2").arg(pos.x()).arg(pos.y());
    }
    void PlaySound(const QString& file) override { log << "sound " + file; }

    QStringList captions;

private:
    // busy is up just while the callback runs. Input sent from the callback therefore meets a
    // moving ring, and input sent after the request has returned meets a resting one.
    void Animate() {
        m_state.busy = true;
        if (duringAnimation)
            duringAnimation();
        m_state.busy = false;
    }
    // Refers to the test's own state, which has to outlive this object.
    RingState& m_state;
};

namespace {

// A key code with its modifiers as a bit sum: 1 for Shift, 2 for Ctrl, 4 for Alt, so 3 is
// Ctrl+Shift. Code 0 means no key.
struct Key {
    int code;
    int shift;
};

// Item keys are handed out by position. itemKeys may be shorter than captions, in which case the
// remaining items keep the key they were created with; keys beyond the last item are ignored.
GroupPtr MakeGroup(const QStringList& captions, Key groupKey = {0, 0},
                   const QList<Key>& itemKeys = {}) {
    const QList<ShortcutItemPtr> items = ItemsOf(captions);
    for (qsizetype i = 0; i < itemKeys.size() && i < items.size(); ++i) {
        items[i]->SetKeyChar(qint16(itemKeys.at(i).code));
        items[i]->SetKeyShift(qint16(itemKeys.at(i).shift));
    }
    const GroupPtr group = GroupOf(QStringLiteral("g"), items);
    group->SetKeyChar(qint16(groupKey.code));
    group->SetKeyShift(qint16(groupKey.shift));
    return group;
}

QStringList Items(int n) {
    QStringList captions;
    for (int i = 0; i < n; ++i)
        captions << QStringLiteral("item%1").arg(i);
    return captions;
}

// The settings hold modifiers in a different form from key events. Converting here lets the tables
// write a binding and the key pressed with the same numbers.
void Bind(KeySettings& keys, int action, int slot, int code, int shift) {
    keys.ShortKeyCode[action][slot] = code;
    keys.ShortKeyShift[action][slot] = platform::KeyModifiers::fromEventForm(shift);
}

} // namespace

class TestRingInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void shortKeyMatchOrder_data();
    void shortKeyMatchOrder();
    void shortKeyActions_data();
    void shortKeyActions();
    void dispatchOrder_data();
    void dispatchOrder();
    void jumpKeys_data();
    void jumpKeys();
    void accessKeyChar_data();
    void accessKeyChar();
    void accessKeysStepThroughAndWrap();
    void accessKeyCaptions_data();
    void accessKeyCaptions();
    void shorterWay_data();
    void shorterWay();
    void dragThreshold_data();
    void dragThreshold();
    void dragReferenceIsWhereTheAnimationEnded();
    void dragNeedsLeftButtonAlone();
    void wheel();
    void rightButtonPopup();
    void wheelRollWithRightButtonOpensNoPopup();
    void busyDropsKeysDragsAndWheel();
    void buttonsAndDoubleClickServedWhileBusy();
    void qtEvents();

private:
    // Members are destroyed in reverse order, so the input goes before the target it calls, and
    // the target before the state it refers to. Keep this order when adding members.
    Settings m_settings;
    RingState m_state;
    std::unique_ptr<FakeTarget> m_target;
    std::unique_ptr<RingInput> m_input;
};

// The state is overwritten in place, so its address stays the same, and a new target and input are
// then built on it. No log entry, pressed button or reference point carries over from one data row
// to the next. ringHidden is cleared because the tests act on a ring that is on show.
void TestRingInput::init() {
    m_settings = Settings();
    m_state = RingState();
    m_state.ringHidden = false;
    m_target = std::make_unique<FakeTarget>(m_state);
    m_input = std::make_unique<RingInput>(m_state, *m_target, m_settings);
}

// The search goes slot by slot and, within a slot, action by action. Action 6 in slot 0 therefore
// beats action 0 in slot 1, and the lower action wins just when the slots are equal. No match
// gives -1.
void TestRingInput::shortKeyMatchOrder_data() {
    QTest::addColumn<QList<QList<int>>>("bindings"); // action, slot, code, shift
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("action");

    using B = QList<QList<int>>;
    QTest::newRow("lower slot first, whatever the action")
        << B{{6, 0, 65, 0}, {0, 1, 65, 0}} << 65 << 0 << 6;
    QTest::newRow("same slot: lower action") << B{{4, 2, 65, 0}, {2, 2, 65, 0}} << 65 << 0 << 2;
    QTest::newRow("later slot found") << B{{3, 4, 70, 1}} << 70 << 1 << 3;
    QTest::newRow("shift must be equal") << B{{3, 0, 70, 1}} << 70 << 0 << -1;
    // Modifiers are compared as a whole, not bit by bit: 3 contains the Shift bit but is not equal
    // to 1.
    QTest::newRow("Ctrl+Shift is not Shift") << B{{3, 0, 70, 1}} << 70 << 3 << -1;
    // A key without a code must not find a slot that has no binding.
    QTest::newRow("empty slots never match") << B{} << 0 << 0 << -1;
    QTest::newRow("unbound key") << B{{1, 0, 13, 2}} << 13 << 0 << -1;
}

void TestRingInput::shortKeyMatchOrder() {
    QFETCH(QList<QList<int>>, bindings);
    QFETCH(int, code);
    QFETCH(int, shift);
    QFETCH(int, action);
    for (const QList<int>& b : bindings)
        Bind(m_settings.keys, b[0], b[1], b[2], b[3]);
    QCOMPARE(MatchShortKey(m_settings.keys, code, shift), action);
}

void TestRingInput::shortKeyActions_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QStringList>("log");

    // Launch and open folder go through the ring's commands, as the popup's entries do.
    QTest::newRow("launch") << 13 << 0 << QStringList{"tag 2", "launch"};
    // Unlike launch, opening the folder sets no command item first.
    QTest::newRow("open folder") << 13 << 2 << QStringList{"folder"};
    QTest::newRow("hide") << 27 << 0 << QStringList{"hide"};
    // Sliding left is a positive step, towards higher item indexes; sliding right is a negative
    // one.
    QTest::newRow("slide left") << 37 << 0 << QStringList{"slide 1"};
    QTest::newRow("slide right") << 39 << 0 << QStringList{"slide -1"};
    QTest::newRow("roll up") << 38 << 0 << QStringList{"group 0 out ccw show"};
    QTest::newRow("roll down") << 40 << 0 << QStringList{"group 2 in cw show"};
}

void TestRingInput::shortKeyActions() {
    QFETCH(int, code);
    QFETCH(int, shift);
    QFETCH(QStringList, log);
    SetDefaultShortKeys(m_settings.keys);
    m_state.Groups = {MakeGroup(Items(3)), MakeGroup(Items(5)), MakeGroup(Items(2))};
    // With the middle one of three groups current, rolling up and down lead to different groups
    // and neither wraps. Item 2 is selected so that the tag entry shows that launch took the
    // selection and not a default.
    m_state.CurrentGroup = 1;
    m_state.Groups[1]->SetItemIndex(2);

    QVERIFY(m_input->ShortKeyProc(code, shift));
    QCOMPARE(m_target->log, log);
}

void TestRingInput::dispatchOrder_data() {
    QTest::addColumn<bool>("priority");
    QTest::addColumn<bool>("accessKeys");
    QTest::addColumn<int>("groupKey");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("log");

    // 'B' (66) is the slide-left short key, item 3's jump key and item 1's initial; 'C' (67)
    // is the slide-right short key; 'D' (68) is item 2's initial. Both groups carry groupKey,
    // so the first group with it is the one on show.
    QTest::newRow("jump keys first") << false << true << 67 << 66 << QStringList{"slide 3"};
    // The binding slides by 1 and the jump key would slide by 3, so the step count tells which of
    // them was served.
    QTest::newRow("short keys first") << true << true << 67 << 66 << QStringList{"slide 1"};
    // The jump search stops at the first group with the key. As that group is already on show, the
    // key counts as not handled and passes on to the short keys; the second group with the same
    // key is not tried.
    QTest::newRow("own group's key: short key next")
        << false << true << 67 << 67 << QStringList{"slide -1"};
    QTest::newRow("own group's key: access key last")
        << false << true << 68 << 68 << QStringList{"slide 2"};
    // The same key as in the row above, which no step takes once access keys are off.
    QTest::newRow("access keys off") << false << false << 68 << 68 << QStringList{};
}

void TestRingInput::dispatchOrder() {
    QFETCH(bool, priority);
    QFETCH(bool, accessKeys);
    QFETCH(int, groupKey);
    QFETCH(int, code);
    QFETCH(QStringList, log);
    m_settings.keys.ShortKeyPriority = priority;
    m_settings.keys.accessKeys = accessKeys;
    Bind(m_settings.keys, ActionSlideLeft, 0, 66, 0);
    Bind(m_settings.keys, ActionSlideRight, 1, 67, 0);
    m_state.Groups = {MakeGroup({"a", "Bee", "Dog", "b", "e", "f", "g"}, {groupKey, 0},
                                {{0, 0}, {0, 0}, {0, 0}, {66, 0}}),
                      MakeGroup(Items(1), {groupKey, 0})};
    // KeyDown runs the whole chain. Other tests call ShortKeyProc, JumpKeyProc or AccessKeyProc
    // directly to look at one step alone.
    m_input->KeyDown(code, 0);
    QCOMPARE(m_target->log, log);
}

void TestRingInput::jumpKeys_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QStringList>("log");

    // Items of group 0: 'A' on 2 and on 6, Shift+'A' on 8, 'G' on 4; groups: 'G' on 1, 'H' on
    // 2, 'H' on 3, 'Z' on 0.
    QTest::newRow("first item in index order") << 0 << 65 << 0 << true << QStringList{"slide 2"};
    // Item 8 of 10 is 8 steps forward or 2 back, so the slide is -2.
    QTest::newRow("shorter way back") << 0 << 65 << 1 << true << QStringList{"slide -2"};
    // A key whose item is already selected launches it, with the item tagged first. Item 6 has the
    // same key but comes later in index order and is not reached.
    QTest::newRow("selected item launches")
        << 2 << 65 << 0 << true << QStringList{"tag 2", "launch"};
    QTest::newRow("item wins over group") << 0 << 71 << 0 << true << QStringList{"slide 4"};
    // Groups 2 and 3 share this key and the lower index is taken. The request names that group
    // directly, though it is two away from the current one.
    QTest::newRow("group") << 0 << 72 << 0 << true << QStringList{"group 2 in cw show"};
    // The false result is what lets KeyDown offer the key to the next step.
    QTest::newRow("own group") << 0 << 90 << 0 << false << QStringList{};
    QTest::newRow("shift differs") << 0 << 72 << 2 << false << QStringList{};
    // Several items here carry code 0, which means no key, so a key press with code 0 must not
    // select them.
    QTest::newRow("no key") << 0 << 0 << 0 << false << QStringList{};
}

void TestRingInput::jumpKeys() {
    QFETCH(int, selected);
    QFETCH(int, code);
    QFETCH(int, shift);
    QFETCH(bool, handled);
    QFETCH(QStringList, log);
    m_state.Groups = {
        MakeGroup(Items(10), {90, 0},
                  {{0, 0}, {0, 0}, {65, 0}, {0, 0}, {71, 0}, {0, 0}, {65, 0}, {0, 0}, {65, 1}}),
        MakeGroup(Items(1), {71, 0}), MakeGroup(Items(1), {72, 0}), MakeGroup(Items(1), {72, 0})};
    m_state.Groups[0]->SetItemIndex(qint16(selected));
    QCOMPARE(m_input->JumpKeyProc(code, shift), handled);
    QCOMPARE(m_target->log, log);
}

// The result is the character code of an upper-case letter or a digit, and 0 for other keys. Shift
// makes no difference, while Ctrl or Alt rules the key out. Keypad digits 96 to 105 are moved down
// by 48, so 105 gives 57, the code of '9'.
void TestRingInput::accessKeyChar_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("wanted");

    QTest::newRow("A") << 65 << 0 << 65;
    QTest::newRow("Shift+Z") << 90 << 1 << 90;
    QTest::newRow("Ctrl+A") << 65 << 2 << 0;
    QTest::newRow("Alt+A") << 65 << 4 << 0;
    QTest::newRow("Shift+Alt+A") << 65 << 5 << 0;
    QTest::newRow("0") << 48 << 0 << 48;
    QTest::newRow("9") << 57 << 1 << 57;
    QTest::newRow("keypad 0") << 96 << 0 << 48;
    QTest::newRow("keypad 9") << 105 << 0 << 57;
    // This row and the ones with 47 and 64 lie right beside the accepted ranges, to catch a bound
    // that is off by one.
    QTest::newRow("keypad *") << 106 << 0 << 0;
    QTest::newRow("F1") << 112 << 0 << 0;
    QTest::newRow("below digits") << 47 << 0 << 0;
    QTest::newRow("between") << 64 << 0 << 0;
}

void TestRingInput::accessKeyChar() {
    QFETCH(int, code);
    QFETCH(int, shift);
    QFETCH(int, wanted);
    QCOMPARE(AccessKeyChar(code, shift), wanted);
}

// The search begins after the selected item and goes round the ring, so each press depends on the
// index the previous slide left behind. It works here because FakeTarget really turns the index.
void TestRingInput::accessKeysStepThroughAndWrap() {
    m_settings.keys.accessKeys = true;
    m_state.Groups = {MakeGroup({"apple", "Bee", "Cat", "Avocado", "dog", "ant", "x"})};
    m_state.Groups[0]->SetItemIndex(4);
    QList<int> visited;
    for (int i = 0; i < 4; ++i) {
        m_input->KeyDown(65, i % 2); // with and without Shift
        visited << m_state.Groups[0]->ItemIndex();
    }
    QCOMPARE(visited, (QList<int>{5, 0, 3, 5}));
    // 5 -> 0 is the shorter way forward (+2 of 7), 0 -> 3 is +3, 3 -> 5 is +2.
    QCOMPARE(m_target->log, (QStringList{"slide 1", "slide 2", "slide 3", "slide 2"}));

    // The selected item itself is never tested: the only 'C' item is selected.
    m_state.Groups[0]->SetItemIndex(2);
    m_target->log.clear();
    // Unlike a jump key, the access key of the selected item does not launch it; the key is simply
    // not handled.
    QVERIFY(!m_input->AccessKeyProc(67, 0));
    QVERIFY(m_target->log.isEmpty());
}

// The first character of the caption decides, and a lower-case letter matches its key. Nothing is
// trimmed or converted beforehand, so a leading space or a full-width letter is no match. Code 103
// is the keypad's 7 and gives 55, as the digit key does.
void TestRingInput::accessKeyCaptions_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("match");

    QTest::newRow("lower case") << "zip" << 90 << true;
    QTest::newRow("digit") << "7zip" << 55 << true;
    QTest::newRow("keypad digit") << "7zip" << 103 << true;
    QTest::newRow("full-width letter") << QStringLiteral("Ｚｉｐ") << 90 << false;
    QTest::newRow("kana") << QStringLiteral("ずっぷ") << 90 << false;
    QTest::newRow("empty caption") << "" << 90 << false;
    QTest::newRow("space first") << " zip" << 90 << false;
}

void TestRingInput::accessKeyCaptions() {
    QFETCH(QString, caption);
    QFETCH(int, code);
    QFETCH(bool, match);
    // Item 0 is selected and so not searched, which leaves the caption under test as item 1. One
    // step in a ring of two is exactly half way round and keeps its positive sign, hence "slide
    // 1".
    m_state.Groups = {MakeGroup({"first", caption})};
    QCOMPARE(m_input->AccessKeyProc(code, 0), match);
    QCOMPARE(m_target->log, match ? QStringList{"slide 1"} : QStringList{});
}

// The way is to - from, corrected by n when it is longer than half the ring. Of 10 items, 8 - 0 =
// 8 becomes -2; of 5 items, 1 - 4 = -3 becomes 2. Exactly half is left as it is, so 0 to 5 gives 5
// and 5 to 0 gives -5.
void TestRingInput::shorterWay_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("steps");

    QTest::newRow("10: 0 to 8") << 10 << 0 << 8 << -2;
    QTest::newRow("10: 8 to 0") << 10 << 8 << 0 << 2;
    QTest::newRow("10: 0 to 5, half keeps its sign") << 10 << 0 << 5 << 5;
    QTest::newRow("10: 5 to 0") << 10 << 5 << 0 << -5;
    QTest::newRow("10: 3 to 4") << 10 << 3 << 4 << 1;
    QTest::newRow("5: 0 to 3") << 5 << 0 << 3 << -2;
    QTest::newRow("5: 4 to 1") << 5 << 4 << 1 << 2;
    QTest::newRow("2: 1 to 0") << 2 << 1 << 0 << -1;
    QTest::newRow("3: 2 to 0") << 3 << 2 << 0 << 1;
}

void TestRingInput::shorterWay() {
    QFETCH(int, n);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, steps);
    // The destination is the first argument and the start the second; swapping them turns the
    // sign.
    QCOMPARE(int(ShorterWay(to, from, n)), steps);
}

// A drag acts once the pointer is more than 10 pixels from the reference point along one axis: 10
// does nothing, 11 does.
void TestRingInput::dragThreshold_data() {
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<QStringList>("log");

    // Pressed at (100, 100), current group 1 of 3.
    QTest::newRow("10 left") << 90.f << 100.f << QStringList{};
    QTest::newRow("11 left") << 89.f << 100.f << QStringList{"slide 1"};
    QTest::newRow("11 right") << 111.f << 100.f << QStringList{"slide -1"};
    QTest::newRow("10 up") << 100.f << 90.f << QStringList{};
    QTest::newRow("11 up") << 100.f << 89.f << QStringList{"group 0 out ccw show"};
    QTest::newRow("11 down") << 100.f << 111.f << QStringList{"group 2 in cw show"};
    // The horizontal distance is tested first and wins with 11, although the vertical one is 50.
    // One move makes one request, however far it goes.
    QTest::newRow("horizontal first") << 89.f << 150.f << QStringList{"slide 1"};
    // Positions are rounded before the distance is taken, halves to the even neighbour. 89.5
    // becomes 90, a distance of 10, while 88.5 becomes 88, a distance of 12.
    QTest::newRow("89.5 rounds to 90") << 89.5f << 100.f << QStringList{};
    QTest::newRow("88.5 rounds to 88") << 88.5f << 100.f << QStringList{"slide 1"};
    QTest::newRow("110.5 rounds to 110") << 110.5f << 100.f << QStringList{};
}

void TestRingInput::dragThreshold() {
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(QStringList, log);
    m_state.Groups = {MakeGroup(Items(3)), MakeGroup(Items(3)), MakeGroup(Items(3))};
    m_state.CurrentGroup = 1;
    m_input->MouseDown(RingInput::ButtonLeft, 0, 100.f, 100.f);
    m_input->MouseMove(RingInput::ButtonLeft, 0, x, y);
    QCOMPARE(m_target->log, log);
    // Without an action the reference point stays; after one it is the pointer.
    const bool acted = !log.isEmpty();
    QCOMPARE(int(m_input->DragX()), acted ? int(m_input->MouseX()) : 100);
    QCOMPARE(int(m_input->DragY()), acted ? int(m_input->MouseY()) : 100);
}

void TestRingInput::dragReferenceIsWhereTheAnimationEnded() {
    m_state.Groups = {MakeGroup(Items(8))};
    m_input->MouseDown(RingInput::ButtonLeft, 0, 200.4f, 50.f);
    QCOMPARE(int(m_input->DragX()), 200);
    // Moves served by the slide's message loop update the pointer but act on nothing.
    m_target->duringAnimation = [this] {
        m_input->MouseMove(RingInput::ButtonLeft, 0, 180.f, 52.f);
        m_input->MouseMove(RingInput::ButtonLeft, 0, 160.f, 53.f);
    };
    // 11 pixels from 200 starts the slide, during which the pointer goes on to 160. The reference
    // point is taken after the slide returns, so it is 160 and not 189. With 189, the next move to
    // 150 would count as 39 pixels and slide again.
    m_input->MouseMove(RingInput::ButtonLeft, 0, 189.f, 50.f);
    QCOMPARE(m_target->log, QStringList{"slide 1"});
    QCOMPARE(int(m_input->DragX()), 160);
    QCOMPARE(int(m_input->DragY()), 53);

    // If the callback stayed, the next slide would take the pointer back to 160 and the last check
    // would not find 149.
    m_target->duringAnimation = nullptr;
    m_input->MouseMove(RingInput::ButtonLeft, 0, 150.f, 60.f); // 10 further: nothing
    QCOMPARE(m_target->log.size(), 1);
    m_input->MouseMove(RingInput::ButtonLeft, 0, 149.f, 60.f);
    QCOMPARE(m_target->log, (QStringList{"slide 1", "slide 1"}));
    QCOMPARE(int(m_input->DragX()), 149);
}

void TestRingInput::dragNeedsLeftButtonAlone() {
    m_state.Groups = {MakeGroup(Items(3))};
    m_input->MouseDown(RingInput::ButtonLeft, 0, 100.f, 100.f);
    // The held buttons must be exactly the left one; a second button stops the drag. Each of these
    // moves goes 50 pixels, far enough to act, and the pointer position is updated all the same.
    m_input->MouseMove(RingInput::ButtonLeft | RingInput::ButtonRight, 0, 50.f, 100.f);
    m_input->MouseMove(0, 0, 50.f, 100.f);
    m_input->MouseMove(RingInput::ButtonMiddle, 0, 50.f, 100.f);
    QVERIFY(m_target->log.isEmpty());
    QCOMPARE(int(m_input->MouseX()), 50);
    // A press of another button moves no reference point.
    m_input->MouseDown(RingInput::ButtonMiddle, 0, 10.f, 10.f);
    QCOMPARE(int(m_input->DragX()), 100);
}

// Without the right button held, the wheel slides items: false gives a step of 1, true a step of
// -1.
void TestRingInput::wheel() {
    m_state.Groups = {MakeGroup(Items(3))};
    m_input->WheelMove(false);
    m_input->WheelMove(true);
    QCOMPARE(m_target->log, (QStringList{"slide 1", "slide -1"}));
}

void TestRingInput::rightButtonPopup() {
    m_state.Groups = {MakeGroup(Items(3)), MakeGroup({"a", QStringLiteral("メモ帳"), "c"})};
    m_state.CurrentGroup = 1;
    m_state.Groups[1]->SetItemIndex(1);
    // The captions and the tagged item are both fixed at the press, from the selection at that
    // moment. The release adds nothing but the popup, at the release position.
    m_input->MouseDown(RingInput::ButtonRight, 0, 30.f, 40.f);
    QCOMPARE(m_target->captions, (QStringList{QStringLiteral("「メモ帳」を起動"),
                                              QStringLiteral("「メモ帳」の作業フォルダを開く"),
                                              QStringLiteral("「メモ帳」を編集...")}));
    QVERIFY(m_input->rightDown());
    // The selection may move before the release; the popup still launches the item of the press.
    m_state.Groups[1]->SetItemIndex(2);
    m_input->MouseUp(RingInput::ButtonRight, 0, 31.f, 42.f);
    QCOMPARE(m_target->log, (QStringList{"tag 1", "popup 31,42"}));
    QVERIFY(!m_input->rightDown());
    // Releasing another button shows nothing.
    m_input->MouseUp(RingInput::ButtonLeft, 0, 31.f, 42.f);
    QCOMPARE(m_target->log.size(), 2);
}

// Turning the wheel with the right button held changes the group instead of sliding. It also marks
// the press as used, so that letting go of the button afterwards does not open the menu.
void TestRingInput::wheelRollWithRightButtonOpensNoPopup() {
    m_state.Groups = {MakeGroup(Items(3)), MakeGroup(Items(3)), MakeGroup(Items(3))};
    m_input->MouseDown(RingInput::ButtonRight, 0, 1.f, 1.f);
    m_input->WheelMove(true);
    m_input->WheelMove(false);
    QVERIFY(m_input->noPopup());
    m_input->MouseUp(RingInput::ButtonRight, 0, 1.f, 1.f);
    QCOMPARE(m_target->log, (QStringList{"tag 0", "group 1 in cw show", "group 0 out ccw show"}));

    // The next press opens the menu again; a release served during a roll opens none.
    m_target->log.clear();
    // This release arrives while the group change is still running, and releases are served even
    // when busy. The popup stays away just because noPopup is set before the change is requested;
    // setting it afterwards would be too late.
    m_target->duringAnimation = [this] { m_input->MouseUp(RingInput::ButtonRight, 0, 1.f, 1.f); };
    m_input->MouseDown(RingInput::ButtonRight, 0, 1.f, 1.f);
    QVERIFY(!m_input->noPopup());
    m_input->WheelMove(true);
    QCOMPARE(m_target->log, (QStringList{"tag 0", "group 1 in cw show"}));
}

void TestRingInput::busyDropsKeysDragsAndWheel() {
    SetDefaultShortKeys(m_settings.keys);
    m_settings.keys.accessKeys = true;
    m_state.Groups = {MakeGroup({"one", "two", "Apple"}, {0, 0}, {{0, 0}, {74, 0}}),
                      MakeGroup(Items(2), {75, 0})};
    m_input->MouseDown(RingInput::ButtonLeft, 0, 100.f, 100.f);
    m_state.busy = true;
    // On a resting ring these keys would act: 13 to 40 are default short keys, 74 is item 1's jump
    // key, 75 the other group's key and 65 the initial of "Apple".
    for (const int code : {13, 27, 37, 39, 38, 40, 74, 75, 65})
        m_input->KeyDown(code, 0);
    // 50 pixels would be enough for a slide, but while busy the move just updates the pointer, as
    // the last check shows.
    m_input->MouseMove(RingInput::ButtonLeft, 0, 50.f, 100.f);
    m_input->WheelMove(true);
    m_input->WheelMove(false);
    QVERIFY(m_target->log.isEmpty());
    // Dropped, not queued: the end of the animation brings nothing back.
    m_state.busy = false;
    QVERIFY(m_target->log.isEmpty());
    QCOMPARE(int(m_input->MouseX()), 50);
}

void TestRingInput::buttonsAndDoubleClickServedWhileBusy() {
    m_state.Groups = {MakeGroup(Items(4))};
    m_state.Groups[0]->SetItemIndex(3);
    // Set by hand, as no animation runs here; it stays up through all three calls.
    m_state.busy = true;
    // A double click launches the selected item, tagging it first as the launch key does.
    m_input->DblClick();
    m_input->MouseDown(RingInput::ButtonRight, 0, 5.f, 6.f);
    m_input->MouseUp(RingInput::ButtonRight, 0, 5.f, 6.f);
    QCOMPARE(m_target->log, (QStringList{"tag 3", "launch", "tag 3", "popup 5,6"}));
}

void TestRingInput::qtEvents() {
    SetDefaultShortKeys(m_settings.keys);
    // An item whose jump key is unset: a key without a code must not find it.
    m_state.Groups = {MakeGroup(Items(4)), MakeGroup(Items(2))};
    m_state.Groups[0]->SetItemIndex(1);

    // From here on input comes as Qt events, which have to lead to the same requests as the plain
    // codes: Key_Right acts like code 39 and Key_Down like 40.
    const QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    m_input->KeyPress(&right);
    const QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    m_input->KeyPress(&down);
    const QKeyEvent unknown(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
    m_input->KeyPress(&unknown);
    QCOMPARE(m_target->log, (QStringList{"slide -1", "group 1 in cw show"}));
    // Key_Down has made group 1 current. Going back to group 0 lets the drag below ask for group 1
    // again.
    m_state.CurrentGroup = 0;
    m_target->log.clear();

    const QPointF at(100, 100), global(100, 100);
    const QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    m_input->MousePress(&press);
    // In a move event button() is NoButton and the held buttons are in buttons(), so the drag has
    // to be read from the latter. The pointer goes 20 down, past the threshold of 10.
    const QMouseEvent move(QEvent::MouseMove, QPointF(100, 120), QPointF(100, 120), Qt::NoButton,
                           Qt::LeftButton, Qt::NoModifier);
    m_input->MouseMoveEvent(&move);
    QCOMPARE(m_target->log, QStringList{"group 1 in cw show"});
    m_state.CurrentGroup = 0;
    m_target->log.clear();

    const QMouseEvent dbl(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
    m_input->MouseDoubleClick(&dbl);
    // The tag is 0 because Key_Right above slid group 0 from item 1 to item 0.
    QCOMPARE(m_target->log, (QStringList{"tag 0", "launch"}));
    m_target->log.clear();

    // The second press of a right double-click is a press: the menu follows its release.
    const QMouseEvent rightDbl(QEvent::MouseButtonDblClick, at, global, Qt::RightButton,
                               Qt::RightButton, Qt::NoModifier);
    // Qt sends the double-click event in place of the second press. It must therefore tag the item
    // and note the right button as down, or the release below would find no press to answer.
    m_input->MouseDoubleClick(&rightDbl);
    // In a release event the button let go is in button() and no longer in buttons().
    const QMouseEvent rightUp(QEvent::MouseButtonRelease, at, global, Qt::RightButton, Qt::NoButton,
                              Qt::NoModifier);
    m_input->MouseRelease(&rightUp);
    QCOMPARE(m_target->log, (QStringList{"tag 0", "popup 100,100"}));
}

QTEST_MAIN(TestRingInput)
#include "tst_ringinput.moc"

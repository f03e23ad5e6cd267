// The jump-key rules between items and groups, with the boxes answered as a person would.
#include "TestItems.h"
#include "TestSupport.h"
#include "editors/JumpKeyCheck.h"
#include "platform/ui/MessageBox.h"
#include "settings/IniFile.h"

#include <QtTest>

using namespace platform;

namespace {

// A default Key, written {} at the calls, means no jump key: a code of 0 counts as none whatever
// the shift holds.
struct Key {
    int code = 0;
    int shift = 0;
};

// Without a path, the item gets /opt/ and its caption, so items with different captions also have
// different paths. The move check depends on this, since it does not report items with the same
// path.
ShortcutItemPtr Item(const QString& caption, Key key, const QString& path = {}) {
    auto item = std::make_shared<ShortcutItem>();
    item->SetCaption(caption);
    item->SetPath(path.isEmpty() ? QStringLiteral("/opt/") + caption : path);
    item->SetKeyChar(qint16(key.code));
    item->SetKeyShift(qint16(key.shift));
    return item;
}

// An empty item list gives a group that the commit check treats as empty. moveCheck relies on its
// slot 0 being there to be replaced.
GroupPtr makeGroup(const QString& caption, Key key, const QList<ShortcutItemPtr>& items) {
    const GroupPtr group = GroupOf(caption, items);
    group->SetKeyChar(qint16(key.code));
    group->SetKeyShift(qint16(key.shift));
    return group;
}

constexpr Key A{65, 0};
// The same code as A but another shift, which makes it a different key: both numbers must agree
// for a clash.
constexpr Key ShiftA{65, 1};
constexpr Key B{66, 0};

// The shared ending of the two messages with three buttons. It tells the user that Abort goes back
// to set the key again, Retry accepts the overlap, and Ignore accepts it and stops further
// warnings. The texts are compared whole, so a change of one character must be made on both sides.
const QString kTail = QStringLiteral(
    "もう一度設定しなおす場合は中止、ここままで良い場合は再試行、このままで良くてもう確認ウインド"
    "ウを表示してほしくない場合は無視をクリックしてください。");

// Gives an empty string while the entry has not been written, and "-1" after a box was answered
// with Ignore.
QString NotAsk() {
    return ReadIniString(SettingsPath(), "GENERAL", "NotAskKeyCompete");
}

} // namespace

class TestJumpKeyCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messagesWordForWord();
    void itemCheck_data();
    void itemCheck();
    void itemCheckIgnoreSwitchesWarningsOff();
    void commitCheck_data();
    void commitCheck();
    void commitCheckIgnoreStopsAsking();
    void moveCheck_data();
    void moveCheck();
};

void TestJumpKeyCheck::messagesWordForWord() {
    QCOMPARE(SameGroupItemKeyText("メモ帳"),
             "ジャンプキーが同グループにあるアイテム「メモ帳」と重複しています。");
    // The group that owns the key comes first, then the group the item is in. Swapped, they would
    // still make a well-formed sentence with the wrong meaning.
    QCOMPARE(ItemKeyOfGroupText("ゲーム", "ツール", "Shift + A"),
             "ジャンプキーがグループ「ゲーム」と重複しています。\r\n重複したままにもできますが、"
             "グループ「ツール」の表示中にShift + Aを押してもグループ「ゲーム」は無視され、このアイ"
             "テムにスクロールされます。\r\n\r\n" +
                 kTail);
    QCOMPARE(SharedGroupKeyText("ツール", "ゲーム"),
             "ツールのジャンプキーがゲームと重複しています。");
    // The first group owns the key; the second holds the item named third.
    QCOMPARE(GroupKeyOfItemText("ゲーム", "ツール", "メモ帳", "A"),
             "グループ「ゲーム」のジャンプキーがグループ「ツール」のアイテム「メモ帳」と重複してい"
             "ます。\r\n重複したままにもできますが、グループ「ツール」の表示中にAを押してもグルー"
             "プ「ゲーム」は無視され、アイテム「メモ帳」がカーソルの位置までスクロールします。\r\n"
             "\r\n" +
                 kTail);
    QCOMPARE(MovedItemKeyClearedText("メモ帳", "電卓"),
             "ジャンプキーが同グループにあるアイテム「メモ帳」と重複しています。\r\nアイテム「電卓"
             "」のジャンプキーをクリアします。");
    QCOMPARE(EmptyGroupMessage(),
             "空のグループがあります。\r\n1つはショートカットを持っていなくてはいけません。");
}

// Groups: 0 "ツール" (items メモ帳 A, 電卓 B), 1 "ゲーム" with group key Shift+A, 2 "音楽" with
// group key Shift+A too (its duplicate is the commit check's business, not the item check's).
void TestJumpKeyCheck::itemCheck_data() {
    // An itemIndex of -1 stands for an item not yet in the group, so none is skipped in the search
    // for a duplicate. The group index is 0 in all rows.
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QList<MessageAnswer>>("answers");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QStringList>("boxes"); // the first words of each box shown
    QTest::newRow("no key, whatever the shift")
        << -1 << 0 << 7 << QList<MessageAnswer>{} << true << QStringList{};
    QTest::newRow("new item takes an item's key")
        << -1 << 65 << 0 << QList<MessageAnswer>{} << false
        << QStringList{SameGroupItemKeyText("メモ帳")};
    QTest::newRow("the item itself is skipped")
        << 0 << 65 << 0 << QList<MessageAnswer>{} << true << QStringList{};
    // Item 0 has 65 with shift 0 and the two groups have 65 with shift 1, so 65 with shift 2 meets
    // none of them.
    QTest::newRow("same code, other shift")
        << 1 << 65 << 2 << QList<MessageAnswer>{} << true << QStringList{};
    // Abort ends the check at the first box, so the third group with the same key is not reached.
    QTest::newRow("group key: abort") << 0 << 65 << 1 << QList<MessageAnswer>{MessageAnswer::Abort}
                                      << false << QStringList{"ゲーム"};
    // Retry accepts one overlap and goes on searching. Two groups have Shift+A, so two answers are
    // needed.
    QTest::newRow("group key: retry shows the next group")
        << 0 << 65 << 1 << QList<MessageAnswer>{MessageAnswer::Retry, MessageAnswer::Retry} << true
        << QStringList{"ゲーム", "音楽"};
    QTest::newRow("group key: retry then abort")
        << 0 << 65 << 1 << QList<MessageAnswer>{MessageAnswer::Retry, MessageAnswer::Abort} << false
        << QStringList{"ゲーム", "音楽"};
    // Ignore also passes, but ends the warnings: the third group overlaps too and gets no box.
    QTest::newRow("group key: ignore")
        << 0 << 65 << 1 << QList<MessageAnswer>{MessageAnswer::Ignore} << true
        << QStringList{"ゲーム"};
}

void TestJumpKeyCheck::itemCheck() {
    QFETCH(int, itemIndex);
    QFETCH(int, code);
    QFETCH(int, shift);
    QFETCH(QList<MessageAnswer>, answers);
    QFETCH(bool, passes);
    QFETCH(QStringList, boxes);
    // A new folder for each row starts without a stored Ignore, which would otherwise silence the
    // boxes of a later row.
    ScopedProgramFolder folder(false);
    MessageBoxRecorder rec;
    rec.queueAnswers(answers);
    const GroupList groups{makeGroup("ツール", {}, {Item("メモ帳", A), Item("電卓", B)}),
                           makeGroup("ゲーム", ShiftA, {Item("x", {})}),
                           makeGroup("音楽", ShiftA, {Item("y", {})})};
    QCOMPARE(CheckItemJumpKey(groups, itemIndex, 0, code, shift), passes);
    // The counts are compared first because a failed comparison leaves the test, so the loop
    // cannot index past the recorded boxes.
    QCOMPARE(rec.boxes().size(), boxes.size());
    for (int i = 0; i < boxes.size(); ++i) {
        const MessageBoxRecorder::Box& box = rec.boxes()[i];
        // The kind of box tells how to read the expected text: for a plain OK box it is the whole
        // refusal message, for a warning with three buttons it is just the caption of the
        // overlapped group.
        if (box.buttons == MessageButtons::Ok && box.icon == MessageIcon::None) {
            QCOMPARE(box.text, boxes[i]);
        } else {
            QCOMPARE(box.buttons, MessageButtons::AbortRetryIgnore);
            QCOMPARE(box.icon, MessageIcon::Warning);
            QCOMPARE(box.text, ItemKeyOfGroupText(boxes[i], "ツール", "Shift + A"));
        }
        QCOMPARE(box.title, "Kurolo");
    }
    QCOMPARE(NotAsk(), answers.contains(MessageAnswer::Ignore) ? "-1" : "");
}

void TestJumpKeyCheck::itemCheckIgnoreSwitchesWarningsOff() {
    ScopedProgramFolder folder(false);
    MessageBoxRecorder rec;
    WriteIniString(SettingsPath(), "GENERAL", "NotAskKeyCompete", "7"); // any nonzero value
    // Key B belongs to the second group and key A to an item of the first, so the two calls below
    // meet one overlap and one duplicate.
    const GroupList groups{makeGroup("ツール", {}, {Item("メモ帳", A)}),
                           makeGroup("ゲーム", B, {Item("x", {})})};
    QVERIFY(CheckItemJumpKey(groups, -1, 0, 66, 0));  // overlap accepted without a word
    QVERIFY(!CheckItemJumpKey(groups, -1, 0, 65, 0)); // a duplicate is still refused
    QCOMPARE(rec.boxes().size(), 1);
}

// Each row: the groups as "caption:key:item keys" (key "-" none, "e" marks an empty group).
void TestJumpKeyCheck::commitCheck_data() {
    // select is the index of the group to show the user after a refusal, or -1 when there is none
    // to show. "M4" in boxes stands for the overlap message, of which only the opening is
    // compared.
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QList<MessageAnswer>>("answers");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<int>("select");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("no groups") << QStringList{} << QList<MessageAnswer>{} << false << -1
                               << QStringList{kNoGroupsMessage};
    // G0's key is G1's item key and the other way round, so each group raises one box and both
    // must be accepted.
    QTest::newRow("overlaps both ways, Retry")
        << QStringList{"G0:A:B", "G1:B:A"}
        << QList<MessageAnswer>{MessageAnswer::Retry, MessageAnswer::Retry} << true << -1
        << QStringList{"M4", "M4"};
    // G1 is empty and also shares its key with G2. Only the empty group is reported.
    QTest::newRow("empty group before its key problem")
        << QStringList{"G0:-:-", "G1:A:e", "G2:A:-"} << QList<MessageAnswer>{} << false << 1
        << QStringList{EmptyGroupMessage()};
    // Groups are taken in order and the first problem ends the check: G0 clashes with G1, so the
    // empty G2 is never mentioned.
    QTest::newRow("key problem of an earlier group before an empty later one")
        << QStringList{"G0:A:-", "G1:A:-", "G2:-:e"} << QList<MessageAnswer>{} << false << 0
        << QStringList{SharedGroupKeyText("G0", "G1")};
    // The search must reach the last group. Of the two that clash, 1 and 3, the earlier is
    // selected.
    QTest::newRow("duplicate with the last group")
        << QStringList{"G0:-:-", "G1:B:-", "G2:-:-", "G3:B:-"} << QList<MessageAnswer>{} << false
        << 1 << QStringList{SharedGroupKeyText("G1", "G3")};
    // The group to select is 1, whose key overlaps, not 0, which holds the item.
    QTest::newRow("overlap: abort")
        << QStringList{"G0:-:A", "G1:A:-"} << QList<MessageAnswer>{MessageAnswer::Abort} << false
        << 1 << QStringList{"M4"};
    QTest::newRow("overlap: ignore")
        << QStringList{"G0:-:A", "G1:A:-"} << QList<MessageAnswer>{MessageAnswer::Ignore} << true
        << -1 << QStringList{"M4"};
    QTest::newRow("no keys") << QStringList{"G0:-:-", "G1:-:-"} << QList<MessageAnswer>{} << true
                             << -1 << QStringList{};
}

void TestJumpKeyCheck::commitCheck() {
    QFETCH(QStringList, groups);
    QFETCH(QList<MessageAnswer>, answers);
    QFETCH(bool, passes);
    QFETCH(int, select);
    QFETCH(QStringList, boxes);
    ScopedProgramFolder folder(false);
    MessageBoxRecorder rec;
    rec.queueAnswers(answers);
    // The character's own code serves as the key code, so "A" gives 65 and "B" gives 66, both
    // without shift.
    const auto key = [](const QString& s) { return s == "-" ? Key{} : Key{s[0].unicode(), 0}; };
    GroupList list;
    for (const QString& row : groups) {
        const QStringList f = row.split(':');
        // "e" leaves out the item altogether, while "-" still makes one, without a key, so that
        // the group is not empty. The row "G0:A:B" becomes group G0 with key 65 and an item G0item
        // with key 66.
        if (f[2] == "e")
            list << makeGroup(f[0], key(f[1]), {});
        else
            list << makeGroup(f[0], key(f[1]), {Item(f[0] + "item", key(f[2]))});
    }
    const CommitCheckResult result = CommitJumpKeyCheck(list);
    QCOMPARE(result.passed, passes);
    QCOMPARE(result.select, select);
    QCOMPARE(rec.boxes().size(), boxes.size());
    for (int i = 0; i < boxes.size(); ++i) {
        if (boxes[i] == "M4")
            QVERIFY(rec.boxes()[i].text.startsWith("グループ「"));
        else
            QCOMPARE(rec.boxes()[i].text, boxes[i]);
    }
}

void TestJumpKeyCheck::commitCheckIgnoreStopsAsking() {
    ScopedProgramFolder folder(false);
    MessageBoxRecorder rec;
    // One answer is enough although the groups below overlap three times: Ignore must take effect
    // within the same run, not only from the next check on.
    rec.queueAnswers({MessageAnswer::Ignore});
    // G1's key meets two items; G2's key meets one: only the first warning is shown.
    const GroupList list{makeGroup("G0", {}, {Item("i", A), Item("j", A, "/other")}),
                         makeGroup("G1", A, {Item("k", B)}), makeGroup("G2", B, {Item("l", {})})};
    QVERIFY(CommitJumpKeyCheck(list).passed);
    QCOMPARE(rec.boxes().size(), 1);
    QCOMPARE(rec.boxes()[0].text, GroupKeyOfItemText("G1", "G0", "i", "A"));
    QCOMPARE(NotAsk(), "-1");
    QVERIFY(CommitJumpKeyCheck(list).passed); // read afresh: no warning now
    QCOMPARE(rec.boxes().size(), 1);
}

void TestJumpKeyCheck::moveCheck_data() {
    // The item already in the target has key A and path /opt/other. The rows vary one thing at a
    // time from the colliding case.
    QTest::addColumn<QString>("movedPath");
    QTest::addColumn<int>("movedShift");
    QTest::addColumn<bool>("emptyTarget");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("collides") << "/opt/moved" << 0 << false << true;
    QTest::newRow("other shift") << "/opt/moved" << 1 << false << false;
    QTest::newRow("same path is never reported") << "/opt/other" << 0 << false << false;
    QTest::newRow("into an empty group") << "/opt/moved" << 0 << true << false;
}

void TestJumpKeyCheck::moveCheck() {
    QFETCH(QString, movedPath);
    QFETCH(int, movedShift);
    QFETCH(bool, emptyTarget);
    QFETCH(bool, cleared);
    MessageBoxRecorder rec;
    const ShortcutItemPtr moved = Item("電卓", {65, movedShift}, movedPath);
    const GroupPtr target = emptyTarget ? makeGroup("T", {}, {})
                                        : makeGroup("T", {}, {Item("メモ帳", A, "/opt/other")});
    // Replacing slot 0 leaves the moved item alone in the group, where Add would put it beside the
    // blank one.
    if (emptyTarget)
        target->SetItem(0, moved);
    else
        target->Add(moved);
    // The moved item is already in the target when the check runs and must not collide with
    // itself, as the empty-group row shows. On a clash the check changes the item: both code and
    // shift become 0 and it returns true.
    QCOMPARE(MoveJumpKeyCheck(*target, *moved), cleared);
    QCOMPARE(moved->KeyChar(), cleared ? 0 : 65);
    QCOMPARE(moved->KeyShift(), cleared ? 0 : movedShift);
    QCOMPARE(rec.boxes().size(), cleared ? 1 : 0);
    if (cleared)
        QCOMPARE(rec.boxes()[0].text, MovedItemKeyClearedText("メモ帳", "電卓"));
}

// Runs with a QCoreApplication only, so nothing here may create a widget; the boxes are answered
// by the recorder.
QTEST_GUILESS_MAIN(TestJumpKeyCheck)
#include "tst_jumpkeycheck.moc"

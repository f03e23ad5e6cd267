// The keyboard page: the hot key captured with its undo, and the short keys of the seven
// actions added, modified and deleted, with duplicates refused; OK hands over the held hot key
// and the whole working table.
#include "TestSupport.h"
#include "options/OptionsDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// These are the codes as the settings store them, not Qt::Key values: a test presses
// Qt::Key_Return and the table holds 13. Function keys run on from kF1, so F4 is 112 + 3 = 115.
constexpr int kEnter = 13, kEsc = 27, kSpace = 32, kF1 = 112;

// Looks the control up by object name and by type, at any depth below w. A missing name or a wrong
// type ends the whole run through qFatal, which is why callers use the result without a null
// check.
template <typename T> T* C(QWidget& w, const char* name) {
    T* control = w.findChild<T*>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// Saved: hot key Ctrl + Alt + Space; 起動 Enter, フォルダを開く Ctrl + Enter, 隠す Esc.
Settings Saved() {
    Settings s;
    s.keys.HotKeyCode = kSpace;
    s.keys.HotKeyShift = platform::KeyModifiers::fromHotKeyForm(3); // Alt 1 + Ctrl 2
    s.keys.ShortKeyCode[0][0] = kEnter;
    s.keys.ShortKeyCode[1][0] = kEnter;
    s.keys.ShortKeyShift[1][0] = platform::KeyModifiers::Ctrl;
    s.keys.ShortKeyCode[2][0] = kEsc;
    return s;
}

// Reads the labels in row order, so comparing two results checks the order and the number of
// entries as well as their text.
QStringList Entries(QWidget& d) {
    QStringList out;
    auto* list = C<QListWidget>(d, "LstShortKey");
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// Each test function, and each data row of one, runs between its own init and cleanup. A test may
// change m_saved first, then calls Open, drives the page through the helpers and ends with Ok to
// see what the dialog hands over.
class TestShortKeyEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void hotKeyCaptureAndUndo();
    void duplicatesAreRefused_data();
    void duplicatesAreRefused();
    void addModifyAndTheButtons();
    void deleteMovesLaterKeysUp_data();
    void deleteMovesLaterKeysUp();
    void currentButNotSelectedIsLeftAlone();

private:
    // Must come before any other helper, since they all dereference m_d, and after any change to
    // m_saved, which is passed to the dialog when it is built.
    void Open();
    void Press(const char* box, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void Action(int action) { C<QComboBox>(*m_d, "CmbShortKey")->setCurrentIndex(action); }
    // QPushButton::click does nothing on a disabled button, so a test can also click one that is
    // off and check that nothing changed.
    void Click(const char* button) { C<QPushButton>(*m_d, button)->click(); }
    KeySettings Ok();

    std::unique_ptr<OptionsDialog> m_d;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    Settings m_saved;
};

void TestShortKeyEditor::init() {
    // The recorder has to exist before the dialog can raise a message box.
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_saved = Saved();
}

void TestShortKeyEditor::cleanup() {
    // The dialog goes first, while the recorder is still in place.
    m_d.reset();
    m_boxes.reset();
}

void TestShortKeyEditor::Open() {
    m_d = std::make_unique<OptionsDialog>(m_saved, nullptr);
    m_d->show();
    C<QTabWidget>(*m_d, "TSOptn")->setCurrentIndex(3);
}

void TestShortKeyEditor::Press(const char* box, Qt::Key key, Qt::KeyboardModifiers mods) {
    auto* edit = C<QLineEdit>(*m_d, box);
    edit->setFocus();
    QTest::keyClick(edit, key, mods);
}

// Accepting does not destroy the dialog, because m_d owns it until cleanup; the result can
// therefore be read after the click.
KeySettings TestShortKeyEditor::Ok() {
    Click("CmdOK");
    return m_d->Result().keys;
}

void TestShortKeyEditor::hotKeyCaptureAndUndo() {
    Open();
    auto* box = C<QLineEdit>(*m_d, "TxtHotKey");
    QCOMPARE(box->text(), "Ctrl + Alt + Space");
    QVERIFY(box->isReadOnly());
    QCOMPARE(C<QPushButton>(*m_d, "CmdHotKeyUndo")->toolTip(), "元に戻す");

    // The modifiers appear in the page's own order, whatever order the flags are combined in here.
    Press("TxtHotKey", Qt::Key_K, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(box->text(), "Shift + Ctrl + K");
    QCOMPARE(box->cursorPosition(), 0);
    // Undo brings back the saved key with both modifiers.
    Click("CmdHotKeyUndo");
    QCOMPARE(box->text(), "Ctrl + Alt + Space");

    Press("TxtHotKey", Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(box->text(), "Ctrl + Alt + K");
    // Esc cannot be the hot key: the box empties and the last key stays held.
    Press("TxtHotKey", Qt::Key_Escape);
    QCOMPARE(box->text(), "");
    const KeySettings keys = Ok();
    // 75 is K, and 3 is Alt 1 + Ctrl 2: the last accepted capture, neither the saved Space (32)
    // nor an empty key, although the box shows nothing.
    QCOMPARE(keys.HotKeyCode, 75);
    QCOMPARE(keys.HotKeyShift.toHotKeyForm(), 3);
}

// Each row names the action to select, the key to press, and whether Modify or Add is clicked. Key
// and modifiers travel as plain ints and are cast back in the test.
void TestShortKeyEditor::duplicatesAreRefused_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<bool>("modify");
    QTest::addColumn<QString>("message");
    // Used when the key already belongs to the selected action; a clash with another action gives
    // a message naming that action instead.
    const QString same = "既にそのキー配置は存在します。他のキーにしてください。";
    QTest::newRow("Enter for 隠す while 起動 has it")
        << 2 << int(Qt::Key_Return) << 0 << false
        << "「起動」の動作とキー配置が重複しています。他のキーにしてください。";
    QTest::newRow("Ctrl + Enter again for フォルダを開く")
        << 1 << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << same;
    // Action 2 holds only Esc in row 0. Pressing Esc and clicking Modify would change nothing, yet
    // it counts as a duplicate.
    QTest::newRow("modify an entry to its own key")
        << 2 << int(Qt::Key_Escape) << 0 << true << same;
    QTest::newRow("Esc for ロールダウン while 隠す has it")
        << 6 << int(Qt::Key_Escape) << 0 << false
        << "「隠す」の動作とキー配置が重複しています。他のキーにしてください。";
}

void TestShortKeyEditor::duplicatesAreRefused() {
    QFETCH(int, action);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(bool, modify);
    QFETCH(QString, message);
    Open();
    Action(action);
    const QStringList before = Entries(*m_d);
    if (modify)
        C<QListWidget>(*m_d, "LstShortKey")->setCurrentRow(0);
    Press("TxtShortKey", Qt::Key(key), Qt::KeyboardModifiers(mods));
    // Taken after the key press and before the click, to show that a refusal leaves the pressed
    // key in the box.
    const QString shown = C<QLineEdit>(*m_d, "TxtShortKey")->text();
    Click(modify ? "CmdShortKeyMod" : "CmdShortKeyAdd");
    // The count is checked first because QCOMPARE returns from the test on failure, so boxes()[0]
    // is never read from an empty list.
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(m_boxes->boxes()[0].text, message);
    QCOMPARE(m_boxes->boxes()[0].buttons, platform::MessageButtons::Ok);
    QCOMPARE(m_boxes->boxes()[0].icon, platform::MessageIcon::None);
    QCOMPARE(Entries(*m_d), before);
    QCOMPARE(C<QLineEdit>(*m_d, "TxtShortKey")->text(), shown);
    // The list shows one action only, so all 7 x 5 slots are compared with the saved table, the
    // unused ones included.
    const KeySettings keys = Ok();
    for (int a = 0; a < 7; ++a)
        for (int j = 0; j < 5; ++j) {
            QCOMPARE(keys.ShortKeyCode[a][j], m_saved.keys.ShortKeyCode[a][j]);
            QCOMPARE(keys.ShortKeyShift[a][j], m_saved.keys.ShortKeyShift[a][j]);
        }
}

void TestShortKeyEditor::addModifyAndTheButtons() {
    Open();
    auto* add = C<QPushButton>(*m_d, "CmdShortKeyAdd");
    auto* mod = C<QPushButton>(*m_d, "CmdShortKeyMod");
    auto* del = C<QPushButton>(*m_d, "CmdShortKeyDel");
    auto* box = C<QLineEdit>(*m_d, "TxtShortKey");
    // Action 3 has no saved keys, so the list starts empty and there is nothing to modify or
    // delete.
    Action(3);
    QVERIFY(!add->isEnabled() && !mod->isEnabled() && !del->isEnabled());
    // A modifier alone has no name: nothing to add.
    Press("TxtShortKey", Qt::Key_Shift, Qt::ShiftModifier);
    QCOMPARE(box->text(), "");
    QVERIFY(!add->isEnabled() && !mod->isEnabled());
    // Switching the action keeps the pressed key for the new one.
    Action(2);
    Press("TxtShortKey", Qt::Key_F1, Qt::AltModifier);
    QCOMPARE(box->text(), "Alt + F1");
    Action(3);
    QCOMPARE(box->text(), "Alt + F1");
    QVERIFY(add->isEnabled());
    Click("CmdShortKeyAdd");
    QCOMPARE(Entries(*m_d), QStringList{"Alt + F1"});
    QCOMPARE(box->text(), "");
    QVERIFY(!add->isEnabled() && del->isEnabled() && !mod->isEnabled());
    // Selecting an entry does not copy it into the box.
    C<QListWidget>(*m_d, "LstShortKey")->setCurrentRow(0);
    QCOMPARE(box->text(), "");
    QVERIFY(!mod->isEnabled());
    // Esc, refused for the hot key, may be a short key.
    Press("TxtShortKey", Qt::Key_Escape);
    QCOMPARE(box->text(), "Esc");
    QVERIFY(mod->isEnabled());
    // The new capture replaces the Esc still in the box, and row 0 is still selected, so Modify
    // turns Alt + F1 into Ctrl + Left.
    Press("TxtShortKey", Qt::Key_Left, Qt::ControlModifier);
    Click("CmdShortKeyMod");
    QCOMPARE(Entries(*m_d), QStringList{"Ctrl + Left"});
    QCOMPARE(box->text(), "");
    // Up to five keys, then Add is off.
    for (Qt::Key k : {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D}) {
        // The key is pressed anew each time because a successful Add empties the box.
        Press("TxtShortKey", k);
        Click("CmdShortKeyAdd");
    }
    // The modified entry plus A to D makes 1 + 4 = 5, which fills the action's slots.
    QCOMPARE(Entries(*m_d).size(), 5);
    Press("TxtShortKey", Qt::Key_E);
    QVERIFY(!add->isEnabled());
    // Add is off here, so the click must neither add a sixth entry nor raise a message box.
    Click("CmdShortKeyAdd");
    QCOMPARE(Entries(*m_d).size(), 5);
    QVERIFY(m_boxes->boxes().isEmpty());
    const KeySettings keys = Ok();
    // Left is 37 and A to D are 65 to 68. The modified entry keeps slot 0 and the added ones
    // follow in the order they were pressed.
    const int codes[] = {37, 65, 66, 67, 68};
    for (int j = 0; j < 5; ++j)
        QCOMPARE(keys.ShortKeyCode[3][j], codes[j]);
    QCOMPARE(keys.ShortKeyShift[3][0].toEventForm(), 2);
    QCOMPARE(keys.ShortKeyCode[0][0], kEnter); // the others as they were
    QCOMPARE(keys.ShortKeyCode[2][0], kEsc);
}

// "deleted" is a zero-based row, and "selected" is the current row expected afterwards. Deleting
// row 2 of F1 to F5 removes F3, and F4 moves up into row 2, which stays current. When the last row
// goes, the one before it becomes current; an emptied list gives -1.
void TestShortKeyEditor::deleteMovesLaterKeysUp_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("selected");
    QTest::newRow("entry 2 of 5") << 5 << 2 << QStringList{"F1", "F2", "F4", "F5"} << 2;
    QTest::newRow("last of 3") << 3 << 2 << QStringList{"F1", "F2"} << 1;
    QTest::newRow("the only one") << 1 << 0 << QStringList{} << -1;
}

void TestShortKeyEditor::deleteMovesLaterKeysUp() {
    QFETCH(int, count);
    QFETCH(int, deleted);
    QFETCH(QStringList, left);
    QFETCH(int, selected);
    // Fills the first slots of action 4 with F1, F2 and so on, before Open, so the dialog starts
    // with them.
    for (int j = 0; j < count; ++j)
        m_saved.keys.ShortKeyCode[4][j] = kF1 + j;
    Open();
    Action(4);
    C<QListWidget>(*m_d, "LstShortKey")->setCurrentRow(deleted);
    Click("CmdShortKeyDel");
    QCOMPARE(Entries(*m_d), left);
    QCOMPARE(C<QListWidget>(*m_d, "LstShortKey")->currentRow(), selected);
    QCOMPARE(C<QPushButton>(*m_d, "CmdShortKeyDel")->isEnabled(), !left.isEmpty());
    const KeySettings keys = Ok();
    for (int j = 0; j < 5; ++j) {
        // Works the stored code out from the label: "F4" gives 112 + 4 - 1 = 115. Slots past the
        // remaining entries must be 0, which shows that the table was closed up and no stale code
        // is left at its end.
        const int expected = j < left.size() ? kF1 + left[j].mid(1).toInt() - 1 : 0;
        QCOMPARE(keys.ShortKeyCode[4][j], expected);
    }
}

// Focusing the list with Tab makes entry 0 current without selecting it: the user sees no
// entry marked, so neither 変更 nor 削除 may act on it.
void TestShortKeyEditor::currentButNotSelectedIsLeftAlone() {
    Open();
    Action(0);
    auto* list = C<QListWidget>(*m_d, "LstShortKey");
    QCOMPARE(Entries(*m_d), QStringList{"Enter"});
    list->setCurrentRow(0, QItemSelectionModel::NoUpdate); // what the Tab focus does
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(list->selectedItems().isEmpty());
    // With a key waiting in the box, the missing selection is the only thing left to keep Modify
    // off.
    Press("TxtShortKey", Qt::Key_F9);
    QVERIFY(!C<QPushButton>(*m_d, "CmdShortKeyMod")->isEnabled());
    Click("CmdShortKeyMod");
    Click("CmdShortKeyDel");
    QCOMPARE(Entries(*m_d), QStringList{"Enter"});
    // Once the user selects it, both act on it.
    list->item(0)->setSelected(true);
    QVERIFY(C<QPushButton>(*m_d, "CmdShortKeyMod")->isEnabled());
    Click("CmdShortKeyMod");
    QCOMPARE(Entries(*m_d), QStringList{"F9"});
    // Selected again explicitly, so the delete does not depend on the selection surviving the
    // modify.
    list->item(0)->setSelected(true);
    Click("CmdShortKeyDel");
    QCOMPARE(Entries(*m_d), QStringList());
    QVERIFY(m_boxes->boxes().isEmpty());
}

// Supplies main with an application object, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestShortKeyEditor)
#include "tst_shortkeyeditor.moc"

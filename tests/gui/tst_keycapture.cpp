/*
 * Sends key events to a read-only text box watched by a KeyCapture and checks two results apart
 * from each other: the key name the box shows and the binding the capture reports. The rule given
 * to the capture decides which keys are taken, which are refused, and whether Tab is a key or
 * moves the focus. Tests build their own dialog, bring it to the front with the box focused, and
 * only then send keys. Bindings are read from the bindingTaken signal, because the box can be
 * empty while a binding is held.
 */
#include "editors/KeyCapture.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The modifiers a bindingTaken signal carried, in the form the box's binding is stored in.
int StoredShift(const QVariant& taken, KeyCapture::Rule rule) {
    const auto modifiers = taken.value<platform::KeyModifiers>();
    // The two forms number the modifiers differently. In hot-key form Alt is 1, Ctrl 2 and Shift
    // 4; in event form Shift is 1, Ctrl 2 and Alt 4. Alt alone is therefore 1 for a hot key and 4
    // for the other rules.
    return rule == KeyCapture::Rule::HotKey ? modifiers.toHotKeyForm() : modifiers.toEventForm();
}

} // namespace

// A dialog as the editors and the options page build it: a capture box, a default button, a
// button with a mnemonic, a window shortcut and another field to tab to.
class CaptureDialog : public QDialog {
public:
    explicit CaptureDialog(KeyCapture::Rule rule) {
        auto* layout = new QVBoxLayout(this);
        box = new QLineEdit(this);
        // Created right after box, so it comes next in the tab order; tabStillMovesFocus expects
        // Tab to land here.
        other = new QLineEdit(this);
        // The ampersand makes Alt+O press this button, one of the keys the capture has to keep for
        // itself.
        ok = new QPushButton(QStringLiteral("&OK"), this);
        // Enter in a line edit would normally press the default button, so an Enter that gets past
        // the capture shows up as a click.
        ok->setDefault(true);
        layout->addWidget(box);
        layout->addWidget(other);
        layout->addWidget(ok);
        shortcut = new QAction(this);
        shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        // Adding the action to the dialog makes Ctrl+S work while the box has the focus, which is
        // the case to be tested.
        addAction(shortcut);
        capture = new KeyCapture(box, rule);
    }
    // The widgets and the action are children of the dialog and are deleted with it; these
    // pointers are only for the tests to reach them.
    QLineEdit* box;
    QLineEdit* other;
    QPushButton* ok;
    QAction* shortcut;
    KeyCapture* capture;
};

class TestKeyCapture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyDownShowsNameAndTakesBinding_data();
    void keyDownShowsNameAndTakesBinding();
    void lastKeyOfChordDecides();
    void hotKeyKeepsPreviousForUnnamedKey();
    void shortKeyIsTakenBeforeText();
    void keysNeverReachDialogOrShortcuts();
    void tabStillMovesFocus_data();
    void tabStillMovesFocus();
    void jumpKeyTakesTab();
    void showBindingAndClear();

private:
    static void showAndFocus(CaptureDialog& dialog);
};

// The order matters: a widget gets the keyboard focus only in the active window, so the activation
// is waited for first, and the focus is then polled until it has arrived.
void TestKeyCapture::showAndFocus(CaptureDialog& dialog) {
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.box->setFocus();
    QTRY_VERIFY(dialog.box->hasFocus());
}

void TestKeyCapture::keyDownShowsNameAndTakesBinding_data() {
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");  // -1: no binding taken
    QTest::addColumn<int>("shift"); // in the box's stored form

    const int jump = int(KeyCapture::Rule::JumpKey);
    const int hot = int(KeyCapture::Rule::HotKey);
    const int shortKey = int(KeyCapture::Rule::ShortKey);
    const int ctrl = int(Qt::ControlModifier), alt = int(Qt::AltModifier);
    const int shift = int(Qt::ShiftModifier), keypad = int(Qt::KeypadModifier);

    // Read as: rule, Qt key, modifiers of the event, text in the box, stored code, stored shift.
    // Ctrl+A gives 65 for the key and 2 for Ctrl.
    QTest::newRow("jump Ctrl+A") << jump << int(Qt::Key_A) << ctrl << "Ctrl + A" << 65 << 2;
    QTest::newRow("jump Enter") << jump << int(Qt::Key_Return) << 0 << "Enter" << 13 << 0;
    // A modifier pressed alone arrives with no modifiers set, yet it is stored as held: code 17
    // with shift 2. It has no name, so the box stays empty although a binding was taken.
    QTest::newRow("jump Ctrl alone") << jump << int(Qt::Key_Control) << 0 << "" << 17 << 2;
    // The Qt key is the same as for the digit 5; only the keypad modifier leads to code 101 and
    // its own name. That modifier is not part of the stored shift.
    QTest::newRow("jump keypad 5") << jump << int(Qt::Key_5) << keypad << "NumPad5" << 101 << 0;
    // On a Japanese keyboard Shift and the semicolon key arrive as a plus sign. The box names the
    // key that was pressed, not the character.
    QTest::newRow("jump jp Shift+;")
        << jump << int(Qt::Key_Plus) << shift << "Shift + Semicolon" << 187 << 1;
    QTest::newRow("jump hankaku") << jump << int(Qt::Key_Zenkaku_Hankaku) << 0 << "半角/全角" << 229
                                  << 0;
    QTest::newRow("hot Alt+Space") << hot << int(Qt::Key_Space) << alt << "Alt + Space" << 32 << 1;
    // In hot-key form Shift is 4 and Ctrl is 2, which makes 6.
    QTest::newRow("hot Shift+Ctrl+F12")
        << hot << int(Qt::Key_F12) << (shift | ctrl) << "Shift + Ctrl + F12" << 123 << 6;
    QTest::newRow("hot Esc refused") << hot << int(Qt::Key_Escape) << 0 << "" << -1 << 0;
    QTest::newRow("hot Enter refused") << hot << int(Qt::Key_Return) << ctrl << "" << -1 << 0;
    QTest::newRow("hot hankaku refused")
        << hot << int(Qt::Key_Zenkaku_Hankaku) << 0 << "" << -1 << 0;
    // Refused for a hot key. The short key row below takes the same press as code 16 with shift 1.
    QTest::newRow("hot Shift alone") << hot << int(Qt::Key_Shift) << 0 << "" << -1 << 0;
    QTest::newRow("short Esc") << shortKey << int(Qt::Key_Escape) << 0 << "Esc" << 27 << 0;
    QTest::newRow("short Shift alone") << shortKey << int(Qt::Key_Shift) << 0 << "" << 16 << 1;
    // Alt is 4 in this form; the Alt+Space row above stores it as 1 because it is a hot key.
    QTest::newRow("short Alt+Del")
        << shortKey << int(Qt::Key_Delete) << alt << "Alt + Del" << 46 << 4;
}

void TestKeyCapture::keyDownShowsNameAndTakesBinding() {
    QFETCH(int, rule);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(int, shift);

    CaptureDialog dialog{KeyCapture::Rule(rule)};
    showAndFocus(dialog);
    QSignalSpy taken(dialog.capture, &KeyCapture::bindingTaken);
    QSignalSpy shown(dialog.capture, &KeyCapture::keyShown);
    // One key event, as the window system sends it (QTest::keyClick would first press the
    // modifiers on their own).
    QTest::simulateEvent(dialog.box, true, key, Qt::KeyboardModifiers(modifiers), QString(), false);

    QCOMPARE(dialog.box->text(), text);
    // The text is shown from its start, so a long name is cut off at the end and not at the
    // modifiers.
    QCOMPARE(dialog.box->cursorPosition(), 0);
    // keyShown comes once for a refused key as well, since the box is updated then too, to an
    // empty text.
    QCOMPARE(shown.count(), 1);
    if (code < 0) {
        QCOMPARE(taken.count(), 0);
    } else {
        QCOMPARE(taken.count(), 1);
        QCOMPARE(taken.at(0).at(0).toInt(), code);
        QCOMPARE(StoredShift(taken.at(0).at(1), KeyCapture::Rule(rule)), shift);
    }
}

void TestKeyCapture::lastKeyOfChordDecides() {
    CaptureDialog dialog{KeyCapture::Rule::JumpKey};
    showAndFocus(dialog);
    QSignalSpy taken(dialog.capture, &KeyCapture::bindingTaken);
    // Ctrl goes down first, then A; then Ctrl again on its own.
    QTest::keyClick(dialog.box, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(dialog.box->text(), QStringLiteral("Ctrl + A"));
    // The click sends Ctrl on its own before A, so at least two bindings arrive. The first is the
    // lone Ctrl, 17, and the last is A, 65; a listener that keeps the latest one ends up with
    // Ctrl+A.
    QVERIFY(taken.count() >= 2);
    QCOMPARE(taken.first().at(0).toInt(), 17);
    QCOMPARE(taken.last().at(0).toInt(), 65);
    QCOMPARE(StoredShift(taken.last().at(1), KeyCapture::Rule::JumpKey), 2);

    // The lone Ctrl replaces Ctrl+A: the text is gone and the binding is 17 with shift 2.
    QTest::keyClick(dialog.box, Qt::Key_Control);
    QCOMPARE(dialog.box->text(), QString());
    QCOMPARE(taken.last().at(0).toInt(), 17);
    QCOMPARE(StoredShift(taken.last().at(1), KeyCapture::Rule::JumpKey), 2);
}

void TestKeyCapture::hotKeyKeepsPreviousForUnnamedKey() {
    CaptureDialog dialog{KeyCapture::Rule::HotKey};
    showAndFocus(dialog);
    // Stands in for the owner of the setting: 32 with 1 is Alt+Space in hot-key form, and only the
    // signal may change it.
    int heldCode = 32, heldShift = 1;
    connect(dialog.capture, &KeyCapture::bindingTaken, this,
            [&](int code, platform::KeyModifiers modifiers) {
                heldCode = code;
                heldShift = modifiers.toHotKeyForm();
            });
    dialog.capture->showBinding(heldCode, platform::KeyModifiers::fromHotKeyForm(heldShift));
    QCOMPARE(dialog.box->text(), QStringLiteral("Alt + Space"));

    QTest::keyClick(dialog.box, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(dialog.box->text(), QStringLiteral("Ctrl + Alt + Space"));
    QCOMPARE(heldCode, 32);
    // Ctrl 2 plus Alt 1. The lone modifiers sent before Space are refused for a hot key and leave
    // no trace here.
    QCOMPARE(heldShift, 3);

    // Escape can't be a hot key, so the box is emptied but no signal comes and the held
    // Ctrl+Alt+Space stays.
    QTest::keyClick(dialog.box, Qt::Key_Escape);
    QCOMPARE(dialog.box->text(), QString());
    QCOMPARE(heldCode, 32);
    QCOMPARE(heldShift, 3);
}

void TestKeyCapture::shortKeyIsTakenBeforeText() {
    CaptureDialog dialog{KeyCapture::Rule::ShortKey};
    showAndFocus(dialog);
    // A marker that differs from the expected empty text, so the check below also proves that the
    // signal came.
    QString textWhenTaken = QStringLiteral("unset");
    connect(dialog.capture, &KeyCapture::bindingTaken, this,
            [&] { textWhenTaken = dialog.box->text(); });
    QString textWhenShown;
    connect(dialog.capture, &KeyCapture::keyShown, this,
            [&] { textWhenShown = dialog.box->text(); });
    QTest::simulateEvent(dialog.box, true, Qt::Key_Return, Qt::NoModifier, QString(), false);
    // The box is still empty when the binding is reported and shows "Enter" only when keyShown
    // comes. A listener that needs the new text has to use keyShown.
    QCOMPARE(textWhenTaken, QString());
    QCOMPARE(textWhenShown, QStringLiteral("Enter"));
}

void TestKeyCapture::keysNeverReachDialogOrShortcuts() {
    CaptureDialog dialog{KeyCapture::Rule::ShortKey};
    showAndFocus(dialog);
    QSignalSpy clicked(dialog.ok, &QPushButton::clicked);
    QSignalSpy triggered(dialog.shortcut, &QAction::triggered);
    QSignalSpy finished(&dialog, &QDialog::finished);

    QTest::keyClick(dialog.box, Qt::Key_Return);
    // The Enter of the keypad is another Qt key but is shown under the same name.
    QTest::keyClick(dialog.box, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(dialog.box->text(), QStringLiteral("Enter"));
    QTest::keyClick(dialog.box, Qt::Key_Escape);
    QCOMPARE(dialog.box->text(), QStringLiteral("Esc"));
    // This would press the OK button through its mnemonic, and the Ctrl+S below would trigger the
    // action.
    QTest::keyClick(dialog.box, Qt::Key_O, Qt::AltModifier);
    QCOMPARE(dialog.box->text(), QStringLiteral("Alt + O"));
    QTest::keyClick(dialog.box, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialog.box->text(), QStringLiteral("Ctrl + S"));
    // Typing never puts characters into the box.
    QTest::keyClicks(dialog.box, QStringLiteral("xy"));
    // Each key replaces the one before, so only the last is shown, as a key name in capitals.
    QCOMPARE(dialog.box->text(), QStringLiteral("Y"));

    QCOMPARE(clicked.count(), 0);
    QCOMPARE(triggered.count(), 0);
    QCOMPARE(finished.count(), 0);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.box->isReadOnly());
}

// The hot and short key rules leave Tab alone. The jump key rule takes a plain Tab as a key, so
// there Ctrl has to be held to move the focus.
void TestKeyCapture::tabStillMovesFocus_data() {
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("modifiers"); // of the Tab that moves the focus
    QTest::newRow("short key: Tab") << int(KeyCapture::Rule::ShortKey) << int(Qt::NoModifier);
    QTest::newRow("hot key: Tab") << int(KeyCapture::Rule::HotKey) << int(Qt::NoModifier);
    QTest::newRow("jump key: Ctrl+Tab")
        << int(KeyCapture::Rule::JumpKey) << int(Qt::ControlModifier);
}

void TestKeyCapture::tabStillMovesFocus() {
    QFETCH(int, rule);
    QFETCH(int, modifiers);
    CaptureDialog dialog{KeyCapture::Rule(rule)};
    showAndFocus(dialog);
    // Some text to lose: if the box took the Tab as a key, this would be replaced.
    dialog.box->setText(QStringLiteral("A"));
    // The Tab alone: the press of its modifier would be a key for the box.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
    QApplication::sendEvent(dialog.box, &press);
    QApplication::sendEvent(dialog.box, &release);
    QTRY_VERIFY(dialog.other->hasFocus());
    QCOMPARE(dialog.box->text(), QStringLiteral("A"));
    // And back.
    QTest::keyClick(dialog.other, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(dialog.box->hasFocus());
    // Only the jump key needs this second way out: Ctrl+Shift+Tab must leave the box as well. The
    // check asks only that the focus has gone, not where to.
    if (dialog.capture->rule() == KeyCapture::Rule::JumpKey) {
        QTest::keyClick(dialog.box, Qt::Key_Backtab,
                        Qt::KeyboardModifiers(modifiers) | Qt::ShiftModifier);
        QTRY_VERIFY(!dialog.box->hasFocus());
    }
}

// A jump key takes any key: Tab and Shift+Tab are keys there (the key list names neither).
void TestKeyCapture::jumpKeyTakesTab() {
    CaptureDialog dialog{KeyCapture::Rule::JumpKey};
    showAndFocus(dialog);
    QSignalSpy taken(dialog.capture, &KeyCapture::bindingTaken);
    QTest::keyClick(dialog.box, Qt::Key_Tab);
    QTest::keyClick(dialog.box, Qt::Key_Backtab, Qt::ShiftModifier); // Shift goes down first
    QVERIFY(dialog.box->hasFocus());
    // One for Tab, one for Shift on its way down and one for Shift+Tab. The middle one is the lone
    // Shift and is not looked at.
    QCOMPARE(taken.count(), 3);
    QCOMPARE(taken[0].at(0).toInt(), 9);
    QCOMPARE(StoredShift(taken[0].at(1), KeyCapture::Rule::JumpKey), 0);
    // Qt reports Shift+Tab as another key, Backtab, but it is stored as the same code 9 with shift
    // 1.
    QCOMPARE(taken[2].at(0).toInt(), 9);
    QCOMPARE(StoredShift(taken[2].at(1), KeyCapture::Rule::JumpKey), 1);
    QCOMPARE(dialog.box->text(), QString());
}

void TestKeyCapture::showBindingAndClear() {
    CaptureDialog jump{KeyCapture::Rule::JumpKey};
    // Event form 3 is Shift 1 plus Ctrl 2.
    jump.capture->showBinding(65, platform::KeyModifiers::fromEventForm(3));
    QCOMPARE(jump.box->text(), QStringLiteral("Shift + Ctrl + A"));
    QCOMPARE(jump.box->cursorPosition(), 0);
    // Code 0 means no key, so the box is empty even though a modifier is given with it.
    jump.capture->showBinding(0, platform::KeyModifiers::fromEventForm(2));
    QCOMPARE(jump.box->text(), QString());

    jump.capture->showBinding(13, platform::KeyModifiers());
    // Created after showBinding, so the one signal counted below belongs to clear.
    QSignalSpy taken(jump.capture, &KeyCapture::bindingTaken);
    jump.capture->clear();
    QCOMPARE(jump.box->text(), QString());
    // clear reports code 0 with no modifiers, so a listener drops its stored key without a special
    // case.
    QCOMPARE(taken.count(), 1);
    QCOMPARE(taken.at(0).at(0).toInt(), 0);
    QCOMPARE(StoredShift(taken.at(0).at(1), KeyCapture::Rule::JumpKey), 0);

    // The hot-key box shows its stored hot-key form, and refuses what the hot key cannot be.
    CaptureDialog hot{KeyCapture::Rule::HotKey};
    // Hot-key form 6 is Shift 4 plus Ctrl 2. Read in event form it would be Ctrl and Alt.
    hot.capture->showBinding(32, platform::KeyModifiers::fromHotKeyForm(6));
    QCOMPARE(hot.box->text(), QStringLiteral("Shift + Ctrl + Space"));
    // Code 46 is the Del key, which the short key rule shows by name. The hot-key box leaves it
    // blank, and the text of the binding shown before is gone too.
    hot.capture->showBinding(46, platform::KeyModifiers::fromHotKeyForm(1));
    QCOMPARE(hot.box->text(), QString());
}

QTEST_MAIN(TestKeyCapture)
#include "tst_keycapture.moc"

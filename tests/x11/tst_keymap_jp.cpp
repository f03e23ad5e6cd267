/*
 * Sends real key presses through XTEST into a focused Qt widget and checks the key map in both
 * directions: from a Qt key event to a Windows key code with modifiers, and from that code back to
 * X keycodes and keysyms. Most data rows end in checkKey, which calls press, reads the last press
 * the widget recorded and then asks the map for the way back. The tests share one window and the
 * state of the X server, that is its layout, NumLock and Caps Lock. initTestCase must therefore
 * load the jp layout and win the focus first, and a test that switches layout loads jp again for
 * those after it.
 */
#include "XTestKeys.h"
#include "platform/x11/KeyMap.h"

#include <algorithm>

#include <QKeyEvent>
#include <QProcess>
#include <QWidget>
#include <QtTest>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

using namespace platform;

namespace {

// The server's input focus is on window.
bool HasServerFocus(const QWidget& window) {
    xcb_connection_t* c = AppXConnection();
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool focused = r && r->focus == xcb_window_t(window.winId());
    // xcb hands the reply over as malloc'd memory that the caller frees. A failed request gives a
    // null reply, which counts as not focused, and free accepts null.
    free(r);
    return focused;
}

// Records every key going down in it, Tab included.
class KeyRecorder : public QWidget {
public:
    struct Press {
        KeyStroke stroke;
        // Under X11 Qt's native scan code is the X keycode, so it compares directly with the
        // Keycode values.
        quint32 keycode;
        quint32 keysym;
    };
    QList<Press> presses;

protected:
    // Taken here and not in keyPressEvent, because QWidget::event uses Tab and Shift+Tab to move
    // the focus before that handler is reached. Returning true ends the handling, so the focus
    // stays put.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            presses.append(
                {KeyStrokeFromEvent(key), key->nativeScanCode(), key->nativeVirtualKey()});
            return true;
        }
        return QWidget::event(e);
    }
};

// Keycodes of the evdev keyboard that Xvfb has; the jp layout gives them their symbols.
enum Keycode : uint8_t {
    // An X keycode here is the kernel's evdev code plus 8: Esc is 1 there and 9 here.
    kEsc = 9,
    k1 = 10,
    k7 = 16,
    k0 = 19,
    kMinus = 20,
    kCaret = 21,
    kBackSpace = 22,
    kTab = 23,
    kAt = 34,
    kBracketLeft = 35,
    kReturn = 36,
    kControlL = 37,
    kA = 38,
    kSemicolon = 47,
    kColon = 48,
    kHankaku = 49,
    kShiftL = 50,
    kBracketRight = 51,
    kZ = 52,
    kComma = 59,
    kPeriod = 60,
    kSlash = 61,
    kShiftR = 62,
    kKpMultiply = 63,
    kAltL = 64,
    kSpace = 65,
    kEisu = 66,
    kF1 = 67,
    kNumLock = 77,
    kKp7 = 79,
    kKp9 = 81,
    kKpSubtract = 82,
    kKp5 = 84,
    kKpAdd = 86,
    kKp1 = 87,
    kKp0 = 90,
    kKpDecimal = 91,
    kRo = 97,
    kF12 = 96,
    kHenkan = 100,
    kHiraganaKatakana = 101,
    kMuhenkan = 102,
    kKpEnter = 104,
    kKpDivide = 106,
    kHome = 110,
    kUp = 111,
    kPrior = 112,
    kLeft = 113,
    kRight = 114,
    kEnd = 115,
    kDown = 116,
    kNext = 117,
    kInsert = 118,
    kDelete = 119,
    kPause = 127,
    kYen = 132,
    kSuperL = 133,
    kMenu = 135,
    kF13 = 191,
    kF16 = 194,
};

using Chord = QList<uint8_t>;

} // namespace

Q_DECLARE_METATYPE(Chord)

class TestKeyMapJp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the slots in the order declared here, so the lock state and layout one test
    // leaves are what the next one starts with.
    void initTestCase();
    void cleanupTestCase();
    void physicalKeys_data();
    void physicalKeys();
    void keypad_data();
    void keypad();
    void reverseFindsJapaneseKeys_data();
    void reverseFindsJapaneseKeys();
    void reverseListsEveryKeyOfCode();
    void followsLayoutChange();
    void punctuationOfLayouts_data();
    void punctuationOfLayouts();

private:
    void addKeyColumns();
    void checkKey(const Chord& chord, int code, int shift, bool best);
    bool press(const Chord& chord);
    void setNumLock(bool on);
    // One window serves every test and its list of presses is not cleared, so checks read the last
    // entry or count from an earlier size.
    KeyRecorder m_window;
};

void TestKeyMapJp::initTestCase() {
    QVERIFY2(xtest::Available(), "no X display with XTEST");
    // execute returns the exit code, or a negative number if the program can't start or crashes,
    // so comparing with 0 covers a missing setxkbmap too.
    QCOMPARE(QProcess::execute(QStringLiteral("setxkbmap"),
                               {QStringLiteral("-layout"), QStringLiteral("jp")}),
             0);
    m_window.setWindowTitle(QStringLiteral("keys"));
    m_window.resize(200, 100);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    m_window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
    // Qt reports the window active before the window manager has finished moving the server's
    // focus to it; a key pressed before then goes to the manager's window.
    QTRY_VERIFY(HasServerFocus(m_window));
    // Qt follows the new keyboard map once a key has gone through it.
    QVERIFY(press({kA}));
    QVERIFY(AppXConnection() != nullptr);
}

void TestKeyMapJp::cleanupTestCase() {
    // The server keeps Caps Lock after the test ends. If a run stopped between the two Shift+Eisu
    // rows, this tap turns the lock off again.
    if (xtest::ModifierState() & XCB_MOD_MASK_LOCK)
        xtest::TapChord({kShiftL, kEisu});
}

// Presses the chord in order and releases it in reverse, so the modifiers are down for the whole
// time of the last key. It then runs the event loop until the window has recorded the presses:
// with 3 recorded before, Ctrl+a waits for at least 5.
bool TestKeyMapJp::press(const Chord& chord) {
    const qsizetype before = m_window.presses.size();
    for (uint8_t code : chord) {
        if (!xtest::PressKey(code))
            return false;
    }
    for (auto it = chord.rbegin(); it != chord.rend(); ++it) {
        if (!xtest::ReleaseKey(*it))
            return false;
    }
    // Every key of the chord goes down in the window.
    return QTest::qWaitFor([&] { return m_window.presses.size() >= before + chord.size(); });
}

// The key toggles, so it is pressed only when the state differs from the one wanted. Num Lock sits
// on Mod2 here. A failed check returns from this helper alone, and the caller has to ask
// currentTestFailed.
void TestKeyMapJp::setNumLock(bool on) {
    if (bool(xtest::ModifierState() & XCB_MOD_MASK_2) != on)
        QVERIFY(press({kNumLock}));
    QTRY_COMPARE(bool(xtest::ModifierState() & XCB_MOD_MASK_2), on);
}

// The row lambdas stream their values in this column order. The keypad table adds its own column
// after these, so numLock comes last there.
void TestKeyMapJp::addKeyColumns() {
    QTest::addColumn<Chord>("chord"); // modifiers first, the key last
    QTest::addColumn<int>("code");
    // A sum of 1 for Shift, 2 for Ctrl and 4 for Alt.
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("best"); // the code leads back to this key first
}

// Types the chord, then checks the event's code and modifiers and the way back from the code. A
// failure leaves only this function, so a caller with more to do must test for it.
void TestKeyMapJp::checkKey(const Chord& chord, int code, int shift, bool best) {
    QVERIFY(press(chord));
    const KeyRecorder::Press last = m_window.presses.last();
    // Makes sure that the entry read is the chord's last key and not one of its modifiers.
    QCOMPARE(last.keycode, quint32(chord.last()));
    QCOMPARE(last.stroke.code, code);
    QCOMPARE(last.stroke.modifiers.toEventForm(), shift);
    // Every key is among those its code leads back to; the usual one comes first.
    const std::vector<XKey> keys = XKeysFromVirtualKey(AppXConnection(), code);
    QVERIFY(std::any_of(keys.begin(), keys.end(),
                        [&](const XKey& k) { return k.keycode == chord.last() && k.keysym != 0; }));
    // Skipped for a key that shares its code with a preferred one: Shift_R (62) gives 16, but 16
    // leads first to Shift_L (50).
    if (best) {
        const XKey key = XKeyFromVirtualKey(AppXConnection(), code);
        QCOMPARE(int(key.keycode), int(chord.last()));
    }
}

void TestKeyMapJp::physicalKeys_data() {
    addKeyColumns();
    const auto row = [](const char* name, Chord chord, int code, int shift, bool best = true) {
        QTest::newRow(name) << chord << code << shift << best;
    };
    row("a", {kA}, 65, 0);
    row("Ctrl+a", {kControlL, kA}, 65, 2);
    row("Shift+z", {kShiftL, kZ}, 90, 1);
    row("1", {k1}, 49, 0);
    // Shift changes the symbol but not the code: "!" keeps the 49 of the 1 key and adds modifier
    // 1.
    row("Shift+1 (!)", {kShiftL, k1}, 49, 1);
    row("Shift+7 (')", {kShiftL, k7}, 55, 1);
    row("0", {k0}, 48, 0);
    row("colon", {kColon}, 186, 0);
    row("Shift+colon (*)", {kShiftL, kColon}, 186, 1);
    row("semicolon", {kSemicolon}, 187, 0);
    row("Shift+semicolon (+)", {kShiftL, kSemicolon}, 187, 1);
    row("comma", {kComma}, 188, 0);
    row("minus", {kMinus}, 189, 0);
    row("Shift+minus (=)", {kShiftL, kMinus}, 189, 1);
    row("period", {kPeriod}, 190, 0);
    row("Shift+slash (?)", {kShiftL, kSlash}, 191, 1);
    row("at", {kAt}, 192, 0);
    row("Shift+at (`)", {kShiftL, kAt}, 192, 1);
    row("bracketleft", {kBracketLeft}, 219, 0);
    row("yen key", {kYen}, 220, 0);
    row("Shift+yen key (|)", {kShiftL, kYen}, 220, 1);
    row("Ctrl+bracketright", {kControlL, kBracketRight}, 221, 2);
    row("caret", {kCaret}, 222, 0);
    row("Shift+caret (~)", {kShiftL, kCaret}, 222, 1);
    row("ro key", {kRo}, 226, 0);
    row("Shift+ro key (_)", {kShiftL, kRo}, 226, 1);
    row("hankaku", {kHankaku}, 229, 0);
    row("Alt+hankaku (Kanji)", {kAltL, kHankaku}, 229, 4);
    row("eisu", {kEisu}, 240, 0);
    // The first Shift+Eisu turns Caps Lock on and the second turns it off. The two rows belong
    // together, or the later rows would run with the lock on.
    row("Shift+eisu (Caps_Lock)", {kShiftL, kEisu}, 240, 1);
    row("Shift+eisu again", {kShiftL, kEisu}, 240, 1);
    row("Esc", {kEsc}, 27, 0);
    row("Return", {kReturn}, 13, 0);
    row("BackSpace", {kBackSpace}, 8, 0);
    row("Tab", {kTab}, 9, 0);
    row("Shift+Tab", {kShiftL, kTab}, 9, 1);
    row("Alt+Space", {kAltL, kSpace}, 32, 4);
    row("F1", {kF1}, 112, 0);
    // Ctrl 2, Alt 4 and Shift 1 make 7.
    row("Ctrl+Alt+Shift+F12", {kControlL, kAltL, kShiftL, kF12}, 123, 7);
    row("F13", {kF13}, 124, 0);
    row("F16", {kF16}, 127, 0);
    row("Left", {kLeft}, 37, 0);
    row("Up", {kUp}, 38, 0);
    row("Right", {kRight}, 39, 0);
    row("Down", {kDown}, 40, 0);
    row("Home", {kHome}, 36, 0);
    row("End", {kEnd}, 35, 0);
    row("PageUp", {kPrior}, 33, 0);
    row("PageDown", {kNext}, 34, 0);
    row("Insert", {kInsert}, 45, 0);
    row("Delete", {kDelete}, 46, 0);
    row("Pause", {kPause}, 19, 0);
    row("Henkan", {kHenkan}, 28, 0);
    row("Muhenkan", {kMuhenkan}, 29, 0);
    row("Hiragana_Katakana", {kHiraganaKatakana}, 242, 0);
    row("Super_L", {kSuperL}, 91, 0);
    row("Menu", {kMenu}, 93, 0);
    // A modifier pressed alone is expected to count itself: Shift gives code 16 with modifiers 1.
    // Super, above, has no bit in this form and gives 0.
    row("Shift_L alone", {kShiftL}, 16, 1);
    row("Shift_R alone", {kShiftR}, 16, 1, false);
    row("Control_L alone", {kControlL}, 17, 2);
    row("Alt_L alone", {kAltL}, 18, 4);
}

void TestKeyMapJp::physicalKeys() {
    QFETCH(Chord, chord);
    QFETCH(int, code);
    QFETCH(int, shift);
    QFETCH(bool, best);
    checkKey(chord, code, shift, best);
}

void TestKeyMapJp::keypad_data() {
    addKeyColumns();
    QTest::addColumn<bool>("numLock");
    const auto row = [](const char* name, Chord chord, int code, int shift, bool numLock,
                        bool best = true) {
        QTest::newRow(name) << chord << code << shift << best << numLock;
    };
    // With NumLock on, a digit's code is 96 plus the digit, so KP_5 is 101.
    row("KP_0", {kKp0}, 96, 0, true);
    row("KP_1", {kKp1}, 97, 0, true);
    row("Ctrl+KP_5", {kControlL, kKp5}, 101, 2, true);
    row("KP_7", {kKp7}, 103, 0, true);
    row("KP_9", {kKp9}, 105, 0, true);
    row("KP_Multiply", {kKpMultiply}, 106, 0, true);
    row("KP_Add", {kKpAdd}, 107, 0, true);
    row("KP_Subtract", {kKpSubtract}, 109, 0, true);
    row("KP_Decimal", {kKpDecimal}, 110, 0, true);
    row("KP_Divide", {kKpDivide}, 111, 0, true);
    // Return has code 13 too and comes first on the way back, hence best is false.
    row("KP_Enter", {kKpEnter}, 13, 0, true, false);
    // Without NumLock the keypad is a second set of navigation keys.
    row("KP_End", {kKp1}, 35, 0, false, false);
    row("KP_Begin", {kKp5}, 12, 0, false, false);
    row("KP_Delete", {kKpDecimal}, 46, 0, false, false);
    // This key has no second meaning, so its code is 106 in both NumLock states.
    row("KP_Multiply without NumLock", {kKpMultiply}, 106, 0, false);
}

void TestKeyMapJp::keypad() {
    QFETCH(Chord, chord);
    QFETCH(int, code);
    QFETCH(int, shift);
    QFETCH(bool, best);
    QFETCH(bool, numLock);
    setNumLock(numLock);
    // Without this return, checkKey would go on in the wrong NumLock state and report a misleading
    // code.
    if (QTest::currentTestFailed())
        return;
    checkKey(chord, code, shift, best);
    // Switching the lock off makes NumLock the last recorded press, and also leaves it off for the
    // next row.
    if (numLock) {
        // NumLock itself is a key with a code.
        setNumLock(false);
        QCOMPARE(m_window.presses.last().stroke.code, 144);
    }
}

// The keysyms the hot-key grab gets for the Japanese keys, and the keys that carry them.
void TestKeyMapJp::reverseFindsJapaneseKeys_data() {
    // The keysym expected is the unshifted one, such as XK_z for 90, except on the keypad, where
    // it is the digit: 101 gives XK_KP_5.
    QTest::addColumn<int>("code");
    QTest::addColumn<uint>("keysym");
    QTest::addColumn<int>("keycode");
    QTest::newRow("186") << 186 << uint(XK_colon) << int(kColon);
    QTest::newRow("187") << 187 << uint(XK_semicolon) << int(kSemicolon);
    QTest::newRow("189") << 189 << uint(XK_minus) << int(kMinus);
    QTest::newRow("192") << 192 << uint(XK_at) << int(kAt);
    QTest::newRow("220") << 220 << uint(XK_backslash) << int(kYen);
    QTest::newRow("222") << 222 << uint(XK_asciicircum) << int(kCaret);
    // Same keysym as 220 above, so only the keycode tells the ro key (97) from the yen key (132).
    QTest::newRow("226") << 226 << uint(XK_backslash) << int(kRo);
    QTest::newRow("229") << 229 << uint(XK_Zenkaku_Hankaku) << int(kHankaku);
    QTest::newRow("240") << 240 << uint(XK_Eisu_toggle) << int(kEisu);
    QTest::newRow("F13") << 124 << uint(XF86XK_Tools) << int(kF13);
    QTest::newRow("NumPad5") << 101 << uint(XK_KP_5) << int(kKp5);
    QTest::newRow("Space") << 32 << uint(XK_space) << int(kSpace);
    QTest::newRow("Z") << 90 << uint(XK_z) << int(kZ);
    // The Eisu key has code 240 in this layout, so no key leads to 20. A code without a key gives
    // an XKey of zeros.
    QTest::newRow("none for VK_CAPITAL") << 20 << 0u << 0;
    QTest::newRow("none for 0") << 0 << 0u << 0;
}

// No key is pressed here; the map alone is asked.
void TestKeyMapJp::reverseFindsJapaneseKeys() {
    QFETCH(int, code);
    QFETCH(uint, keysym);
    QFETCH(int, keycode);
    const XKey key = XKeyFromVirtualKey(AppXConnection(), code);
    QCOMPARE(uint(key.keysym), keysym);
    QCOMPARE(int(key.keycode), keycode);
}

void TestKeyMapJp::reverseListsEveryKeyOfCode() {
    const auto keycodes = [](int code) {
        QList<int> list;
        for (const XKey& key : XKeysFromVirtualKey(AppXConnection(), code))
            list.append(key.keycode);
        return list;
    };
    // The order counts, as the first key is the one XKeyFromVirtualKey is expected to give.
    QCOMPARE(keycodes(13), (QList<int>{kReturn, kKpEnter}));
    QCOMPARE(keycodes(16), (QList<int>{kShiftL, kShiftR}));
    QCOMPARE(keycodes(226), (QList<int>{kRo}));
    QCOMPARE(keycodes(220), (QList<int>{kYen}));
    // value(0) yields 0 for an empty list, so a missing key fails the comparison and doesn't abort
    // on an index. Keys after the first are left open.
    QCOMPARE(keycodes(124).value(0), int(kF13));
    // The End key has code 35 as well, so only membership is checked. KP_1 counts through its
    // meaning without NumLock.
    QVERIFY(keycodes(35).contains(kKp1));
    QCOMPARE(keycodes(20), QList<int>());
}

// The map is read as it stands: after a switch to the US layout its keys have their own codes.
void TestKeyMapJp::followsLayoutChange() {
    QCOMPARE(QProcess::execute(QStringLiteral("setxkbmap"),
                               {QStringLiteral("-layout"), QStringLiteral("us")}),
             0);
    // The same physical key, 48, was 186 under jp.
    checkKey({kColon}, 222, 0, true);   // the US apostrophe key
    checkKey({kHankaku}, 192, 0, true); // the US grave key
    // Keycode 0 means that no key of the US layout has the code 226.
    QCOMPARE(XKeyFromVirtualKey(AppXConnection(), 226).keycode, uint8_t(0));
    QCOMPARE(QProcess::execute(QStringLiteral("setxkbmap"),
                               {QStringLiteral("-layout"), QStringLiteral("jp")}),
             0);
    // Shows that the map also follows the switch back.
    checkKey({kColon}, 186, 0, true);
}

using KeyCodes = QList<QPair<int, int>>; // evdev keycode, the Windows code of that layout

void TestKeyMapJp::punctuationOfLayouts_data() {
    QTest::addColumn<QStringList>("layout"); // setxkbmap's arguments
    QTest::addColumn<KeyCodes>("keys");
    // Keycodes by place: AE11 20, AE12 21, AD11 34, AD12 35, AC10 47, AC11 48, TLDE 49, BKSL 51,
    // AB08 59, AB09 60, AB10 61, AB11 97, AE13 132.
    QTest::newRow("us") << QStringList{"-layout", "us"}
                        << KeyCodes{{20, 189}, {21, 187}, {34, 219}, {35, 221},
                                    {47, 186}, {48, 222}, {49, 192}, {51, 220},
                                    {59, 188}, {60, 190}, {61, 191}};
    QTest::newRow("jp") << QStringList{"-layout", "jp"}
                        << KeyCodes{{20, 189}, {21, 222}, {34, 192}, {35, 219}, {47, 187},
                                    {48, 186}, {49, 229}, {51, 221}, {59, 188}, {60, 190},
                                    {61, 191}, {97, 226}, {132, 220}};
    // Shared by both German rows: the variant changes dead accents into plain ones, but the keys
    // keep their codes.
    const KeyCodes german{{20, 219}, {21, 221}, {34, 186}, {35, 187}, {47, 192}, {48, 222},
                          {49, 220}, {51, 191}, {59, 188}, {60, 190}, {61, 189}};
    QTest::newRow("de") << QStringList{"-layout", "de"} << german;
    QTest::newRow("de nodeadkeys")
        << QStringList{"-layout", "de", "-variant", "nodeadkeys"} << german;
}

// The OEM keys carry the code that Windows gives them under the same layout, so a key stored
// there means the same key here.
void TestKeyMapJp::punctuationOfLayouts() {
    QFETCH(QStringList, layout);
    QFETCH(KeyCodes, keys);
    QCOMPARE(QProcess::execute(QStringLiteral("setxkbmap"), layout), 0);
    for (const auto& [keycode, code] : keys) {
        checkKey({uint8_t(keycode)}, code, 0, true);
        // checkKey's failure doesn't end this loop. The warning names the key, which the row's
        // name doesn't, and break rather than return still lets the jp layout be restored below.
        if (QTest::currentTestFailed()) {
            qWarning("keycode %d", keycode);
            break;
        }
    }
    QCOMPARE(QProcess::execute(QStringLiteral("setxkbmap"),
                               {QStringLiteral("-layout"), QStringLiteral("jp")}),
             0);
}

// The macro creates the QApplication before the test object, which the QWidget member m_window
// needs.
QTEST_MAIN(TestKeyMapJp)
#include "tst_keymap_jp.moc"

/*
 * Checks the translation between keys as X11 and Qt report them and Windows virtual-key codes, and
 * between the two bit layouts used for held modifiers. Tables feed the conversions from keysyms,
 * Qt keys and key events, while modifier layouts, X masks and the reverse lookup are called
 * directly. Keysyms and masks are passed as plain numbers and the reverse lookup gets a null
 * connection, so no X server is needed. The tests share no state and can run in any order.
 */
#include "platform/x11/KeyMap.h"

#include <QKeyEvent>
#include <QtTest>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

using namespace platform;

class TestKeyMap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fromKeysyms_data();
    void fromKeysyms();
    void fromQtKey_data();
    void fromQtKey();
    void strokeOfModifierKeyHoldsItsBit_data();
    void strokeOfModifierKeyHoldsItsBit();
    void shiftForms();
    void xMasks();
    void reverseWithoutConnectionGivesKeysym();
};

void TestKeyMap::fromKeysyms_data() {
    // base is the key's symbol without Shift, shifted the one with it, and reported the symbol the
    // key press produced. A 0 in shifted means the key has no second symbol.
    QTest::addColumn<uint>("base");
    QTest::addColumn<uint>("shifted");
    QTest::addColumn<uint>("reported");
    QTest::addColumn<int>("vk");

    // The key decides, whatever Shift made of it (the Japanese layout's symbols).
    QTest::newRow("a") << uint(XK_a) << uint(XK_A) << uint(XK_A) << 65;
    // The reported symbol is an exclamation mark, yet the code stays 49, that of the digit on the
    // key.
    QTest::newRow("1 shifted") << uint(XK_1) << uint(XK_exclam) << uint(XK_exclam) << 49;
    QTest::newRow("7 shifted") << uint(XK_7) << uint(XK_apostrophe) << uint(XK_apostrophe) << 55;
    QTest::newRow("colon *") << uint(XK_colon) << uint(XK_asterisk) << uint(XK_asterisk) << 186;
    // A semicolon alone does not settle the code: with plus above it the key is 187, with a colon
    // above it, as in the next row, it is 186. The shifted symbol must therefore be looked at too.
    QTest::newRow("semicolon +") << uint(XK_semicolon) << uint(XK_plus) << uint(XK_plus) << 187;
    // The US key of the same base symbol is the Windows US layout's 186.
    QTest::newRow("US semicolon :")
        << uint(XK_semicolon) << uint(XK_colon) << uint(XK_semicolon) << 186;
    QTest::newRow("comma") << uint(XK_comma) << uint(XK_less) << uint(XK_comma) << 188;
    QTest::newRow("minus =") << uint(XK_minus) << uint(XK_equal) << uint(XK_equal) << 189;
    QTest::newRow("period") << uint(XK_period) << uint(XK_greater) << uint(XK_period) << 190;
    QTest::newRow("slash") << uint(XK_slash) << uint(XK_question) << uint(XK_slash) << 191;
    QTest::newRow("at `") << uint(XK_at) << uint(XK_grave) << uint(XK_grave) << 192;
    QTest::newRow("[") << uint(XK_bracketleft) << uint(XK_braceleft) << uint(XK_bracketleft) << 219;
    // Backslash is the base of two keys. With a bar above it the code is 220, with an underscore,
    // as in the "ro key" row, it is 226.
    QTest::newRow("yen key") << uint(XK_backslash) << uint(XK_bar) << uint(XK_backslash) << 220;
    QTest::newRow("yen symbol") << uint(XK_yen) << uint(XK_bar) << uint(XK_yen) << 220;
    QTest::newRow("]") << uint(XK_bracketright) << uint(XK_braceright) << uint(XK_braceright)
                       << 221;
    QTest::newRow("^ ~") << uint(XK_asciicircum) << uint(XK_asciitilde) << uint(XK_asciitilde)
                         << 222;
    QTest::newRow("ro key") << uint(XK_backslash) << uint(XK_underscore) << uint(XK_underscore)
                            << 226;
    QTest::newRow("hankaku") << uint(XK_Zenkaku_Hankaku) << uint(XK_Kanji) << uint(XK_Kanji) << 229;
    QTest::newRow("eisu") << uint(XK_Eisu_toggle) << uint(XK_Caps_Lock) << uint(XK_Caps_Lock)
                          << 240;
    // On layouts where Caps Lock is the base symbol, the key gives the same 240 as the eisu key,
    // which has it as the shifted one.
    QTest::newRow("caps of other layouts") << uint(XK_Caps_Lock) << 0u << uint(XK_Caps_Lock) << 240;
    // The F13 key can arrive under another keysym and must still give 124.
    QTest::newRow("F13 as evdev gives it") << uint(XF86XK_Tools) << 0u << uint(XF86XK_Tools) << 124;
    QTest::newRow("F13") << uint(XK_F13) << 0u << uint(XK_F13) << 124;
    // The codes run on without a gap from F13 at 124, so F24 is 124 + 11 = 135.
    QTest::newRow("F24") << uint(XK_F24) << 0u << uint(XK_F24) << 135;
    // With Shift held, Tab reports a keysym of its own; the base symbol brings it back to 9.
    QTest::newRow("shift tab") << uint(XK_Tab) << uint(XK_ISO_Left_Tab) << uint(XK_ISO_Left_Tab)
                               << 9;
    // Left and right are not told apart: the right Shift gives the general code 16. AltGr likewise
    // counts as Alt, 18.
    QTest::newRow("Shift_R") << uint(XK_Shift_R) << 0u << uint(XK_Shift_R) << 16;
    QTest::newRow("AltGr") << uint(XK_ISO_Level3_Shift) << 0u << uint(XK_ISO_Level3_Shift) << 18;
    QTest::newRow("Super_L") << uint(XK_Super_L) << 0u << uint(XK_Super_L) << 91;

    // The keypad follows NumLock, so the produced symbol decides.
    QTest::newRow("KP_1") << uint(XK_KP_End) << uint(XK_KP_1) << uint(XK_KP_1) << 97;
    // The same key as in the row before, with equal base and shifted symbols; only the reported
    // one differs, and it turns 97 into 35.
    QTest::newRow("KP_End") << uint(XK_KP_End) << uint(XK_KP_1) << uint(XK_KP_End) << 35;
    QTest::newRow("KP_Begin") << uint(XK_KP_Begin) << uint(XK_KP_5) << uint(XK_KP_Begin) << 12;
    QTest::newRow("KP_Multiply") << uint(XK_KP_Multiply) << 0u << uint(XK_KP_Multiply) << 106;
    QTest::newRow("KP_Add") << uint(XK_KP_Add) << 0u << uint(XK_KP_Add) << 107;
    QTest::newRow("KP_Separator") << uint(XK_KP_Separator) << 0u << uint(XK_KP_Separator) << 108;
    QTest::newRow("KP_Subtract") << uint(XK_KP_Subtract) << 0u << uint(XK_KP_Subtract) << 109;
    QTest::newRow("KP_Decimal") << uint(XK_KP_Delete) << uint(XK_KP_Decimal) << uint(XK_KP_Decimal)
                                << 110;
    // Shares its two symbols with the row above, so again the reported one separates 46 from 110.
    QTest::newRow("KP_Delete") << uint(XK_KP_Delete) << uint(XK_KP_Decimal) << uint(XK_KP_Delete)
                               << 46;
    QTest::newRow("KP_Divide") << uint(XK_KP_Divide) << 0u << uint(XK_KP_Divide) << 111;
    QTest::newRow("KP_Enter") << uint(XK_KP_Enter) << 0u << uint(XK_KP_Enter) << 13;

    // A key the map does not know.
    QTest::newRow("unknown") << uint(XK_Cyrillic_ef) << uint(XK_Cyrillic_EF) << uint(XK_Cyrillic_ef)
                             << 0;
    // The result 0 means no key, both for an unknown symbol and for no symbol at all.
    QTest::newRow("nothing") << 0u << 0u << 0u << 0;
}

void TestKeyMap::fromKeysyms() {
    QFETCH(uint, base);
    QFETCH(uint, shifted);
    QFETCH(uint, reported);
    QFETCH(int, vk);
    QCOMPARE(VirtualKeyFromKeysyms(base, shifted, reported), vk);
}

// Qt gives one symbol and no layout, so a shifted symbol leads to the key that carries it in the
// Japanese layout: the asterisk gives 186 and the equals sign 189. The keypad flag separates keys
// with the same Qt number.
void TestKeyMap::fromQtKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("vk");

    QTest::newRow("A") << int(Qt::Key_A) << false << 65;
    QTest::newRow("0") << int(Qt::Key_0) << false << 48;
    // The same Qt key as the row above; the flag alone moves it from 48 to 96.
    QTest::newRow("KP 0") << int(Qt::Key_0) << true << 96;
    QTest::newRow("KP *") << int(Qt::Key_Asterisk) << true << 106;
    QTest::newRow("*") << int(Qt::Key_Asterisk) << false << 186;
    QTest::newRow("KP +") << int(Qt::Key_Plus) << true << 107;
    QTest::newRow("+") << int(Qt::Key_Plus) << false << 187;
    QTest::newRow("KP ,") << int(Qt::Key_Comma) << true << 108;
    QTest::newRow("KP -") << int(Qt::Key_Minus) << true << 109;
    QTest::newRow("KP .") << int(Qt::Key_Period) << true << 110;
    QTest::newRow("KP /") << int(Qt::Key_Slash) << true << 111;
    // Navigation keys and Enter give one code whether or not they are on the keypad.
    QTest::newRow("KP Home") << int(Qt::Key_Home) << true << 36;
    QTest::newRow("KP Enter") << int(Qt::Key_Enter) << true << 13;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << false << 13;
    QTest::newRow("!") << int(Qt::Key_Exclam) << false << 49;
    QTest::newRow("=") << int(Qt::Key_Equal) << false << 189;
    QTest::newRow("`") << int(Qt::Key_QuoteLeft) << false << 192;
    QTest::newRow("~") << int(Qt::Key_AsciiTilde) << false << 222;
    QTest::newRow("_") << int(Qt::Key_Underscore) << false << 226;
    // Without a shifted symbol the two backslash keys cannot be told apart, so a backslash always
    // gives 220; 226 is reached through the underscore.
    QTest::newRow("\\") << int(Qt::Key_Backslash) << false << 220;
    QTest::newRow("|") << int(Qt::Key_Bar) << false << 220;
    QTest::newRow("hankaku") << int(Qt::Key_Zenkaku_Hankaku) << false << 229;
    QTest::newRow("eisu") << int(Qt::Key_Eisu_toggle) << false << 240;
    QTest::newRow("caps") << int(Qt::Key_CapsLock) << false << 240;
    QTest::newRow("F16") << int(Qt::Key_F16) << false << 127;
    QTest::newRow("backtab") << int(Qt::Key_Backtab) << false << 9;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false << 27;
    QTest::newRow("unknown") << int(Qt::Key_Launch0) << false << 0;
}

void TestKeyMap::fromQtKey() {
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(int, vk);
    QCOMPARE(VirtualKeyFromQtKey(key, keypad), vk);
}

void TestKeyMap::strokeOfModifierKeyHoldsItsBit_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    // The event for the Shift key itself carries no modifier here, so the bit in the result must
    // come from the key.
    QTest::newRow("Shift") << int(Qt::Key_Shift) << 0 << 16 << 1;
    QTest::newRow("Ctrl") << int(Qt::Key_Control) << 0 << 17 << 2;
    // Ctrl, already held, gives 2 and the Alt key adds its own 4, which makes 6.
    QTest::newRow("Alt after Ctrl") << int(Qt::Key_Alt) << int(Qt::ControlModifier) << 18 << 6;
    QTest::newRow("Meta ignored") << int(Qt::Key_A) << int(Qt::MetaModifier) << 65 << 0;
    // The keypad bit selects the code, 96 + 5 = 101, but does not show up among the modifiers.
    QTest::newRow("keypad Ctrl") << int(Qt::Key_5) << int(Qt::KeypadModifier | Qt::ControlModifier)
                                 << 101 << 2;
}

void TestKeyMap::strokeOfModifierKeyHoldsItsBit() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    QFETCH(int, shift);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    const KeyStroke stroke = KeyStrokeFromEvent(&event);
    QCOMPARE(stroke.code, code);
    QCOMPARE(stroke.modifiers.toEventForm(), shift);
}

void TestKeyMap::shiftForms() {
    // Pairs of event form and hot-key form. Shift is 1 and Alt 4 in the first, and the other way
    // round in the second; Ctrl is 2 in both. Shift with Ctrl is thus 3 in one and 6 in the other,
    // while 5, having both outer bits, stays 5.
    const int pairs[][2] = {{0, 0}, {1, 4}, {2, 2}, {4, 1}, {3, 6}, {5, 5}, {6, 3}, {7, 7}};
    for (const auto& [event, hotKey] : pairs) {
        QCOMPARE(KeyModifiers::fromEventForm(event).toHotKeyForm(), hotKey);
        QCOMPARE(KeyModifiers::fromHotKeyForm(hotKey).toEventForm(), event);
        // 0x78 sets the four bits above the three named ones. namedOnly must drop them, so 3 |
        // 0x78 still comes out as 6.
        QCOMPARE(KeyModifiers::fromEventForm(event | 0x78).namedOnly().toHotKeyForm(), hotKey);
        QCOMPARE(KeyModifiers::fromHotKeyForm(hotKey | 0x78).namedOnly().toEventForm(), event);
    }
}

void TestKeyMap::xMasks() {
    // Shift 1, Lock 2, Control 4, Mod1 8, Mod2 (NumLock) 16.
    QCOMPARE(XMaskFromModifiers(KeyModifiers::fromHotKeyForm(1)), uint16_t(8));
    QCOMPARE(XMaskFromModifiers(KeyModifiers::fromHotKeyForm(2)), uint16_t(4));
    QCOMPARE(XMaskFromModifiers(KeyModifiers::fromHotKeyForm(4)), uint16_t(1));
    // Bit 8 lies outside the three named modifiers and adds nothing to the mask: Alt 8, Control 4
    // and Shift 1 make 13.
    QCOMPARE(XMaskFromModifiers(KeyModifiers::fromHotKeyForm(7 | 8)), uint16_t(13));
    // Lock and NumLock are states rather than held modifiers, so they must fall away; otherwise a
    // hot key would stop matching while either is on. Only Mod1 remains, giving 1.
    QCOMPARE(ModifiersFromXMask(8 | 2 | 16).toHotKeyForm(), 1);
    QCOMPARE(ModifiersFromXMask(1 | 4).toHotKeyForm(), 6);
    // The same rule in the event form: Shift 1 and Alt 4 remain, giving 5.
    QCOMPARE(ModifiersFromXMask(1 | 8 | 16).toEventForm(), 5);
}

// Without a connection there is no keyboard to search for a keycode, so that stays 0 and the
// keysym alone is filled in. It is the unshifted symbol of the key, such as a small a for 65.
void TestKeyMap::reverseWithoutConnectionGivesKeysym() {
    QCOMPARE(XKeyFromVirtualKey(nullptr, 65).keysym, uint32_t(XK_a));
    QCOMPARE(XKeyFromVirtualKey(nullptr, 124).keysym, uint32_t(XK_F13));
    // Both 220 and 226 are reached from a backslash in the tables above; the way back from 226
    // gives that base symbol, not the underscore.
    QCOMPARE(XKeyFromVirtualKey(nullptr, 226).keysym, uint32_t(XK_backslash));
    QCOMPARE(XKeyFromVirtualKey(nullptr, 97).keysym, uint32_t(XK_KP_1));
    QCOMPARE(XKeyFromVirtualKey(nullptr, 65).keycode, uint8_t(0));
    // Code 20 is not one the tables above produce, Caps Lock being 240, and it yields no keysym.
    QCOMPARE(XKeyFromVirtualKey(nullptr, 20).keysym, uint32_t(0));
}

QTEST_GUILESS_MAIN(TestKeyMap)
#include "tst_keymap.moc"

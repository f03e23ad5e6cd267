#include "platform/x11/KeyMap.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

enum RowFlag : unsigned {
    Keypad = 1,       // a keypad key: chosen by the symbol the press produced (NumLock decides)
    NeedsShifted = 2, // the base symbol is shared with another key: only the shifted one tells
};

// One row per key: its virtual-key code, its two symbols as on the Japanese layout (base and
// shifted), its Qt key codes (the second is its shifted symbol or an alias) and flags. Rows
// without Qt codes serve only X keys, for base symbols of other layouts. Letters and F-keys
// are ranges and handled in code. Where two rows share a code, the first is the Japanese key.
struct Row {
    int vk;
    uint32_t sym;
    uint32_t shiftedSym;
    int qtKey;
    int qtAlt;
    unsigned flags;
};

constexpr Row kRows[] = {
    {8, XK_BackSpace, 0, Qt::Key_Backspace, 0, 0},
    {9, XK_Tab, XK_ISO_Left_Tab, Qt::Key_Tab, Qt::Key_Backtab, 0},
    {12, XK_Clear, 0, Qt::Key_Clear, 0, 0},
    {13, XK_Return, 0, Qt::Key_Return, Qt::Key_Enter, 0},
    {16, XK_Shift_L, 0, Qt::Key_Shift, 0, 0},
    {16, XK_Shift_R, 0, 0, 0, 0},
    {17, XK_Control_L, 0, Qt::Key_Control, 0, 0},
    {17, XK_Control_R, 0, 0, 0, 0},
    {18, XK_Alt_L, XK_Meta_L, Qt::Key_Alt, Qt::Key_Meta, 0},
    {18, XK_Alt_R, XK_Meta_R, Qt::Key_AltGr, 0, 0},
    {18, XK_ISO_Level3_Shift, 0, 0, 0, 0},
    {19, XK_Pause, XK_Break, Qt::Key_Pause, 0, 0},
    {27, XK_Escape, 0, Qt::Key_Escape, 0, 0},
    {28, XK_Henkan, XK_Mode_switch, Qt::Key_Henkan, 0, 0},
    {29, XK_Muhenkan, 0, Qt::Key_Muhenkan, 0, 0},
    {32, XK_space, 0, Qt::Key_Space, 0, 0},
    {33, XK_Prior, 0, Qt::Key_PageUp, 0, 0},
    {34, XK_Next, 0, Qt::Key_PageDown, 0, 0},
    {35, XK_End, 0, Qt::Key_End, 0, 0},
    {36, XK_Home, 0, Qt::Key_Home, 0, 0},
    {37, XK_Left, 0, Qt::Key_Left, 0, 0},
    {38, XK_Up, 0, Qt::Key_Up, 0, 0},
    {39, XK_Right, 0, Qt::Key_Right, 0, 0},
    {40, XK_Down, 0, Qt::Key_Down, 0, 0},
    {41, XK_Select, 0, Qt::Key_Select, 0, 0},
    {43, XK_Execute, 0, Qt::Key_Execute, 0, 0},
    {44, XK_Print, XK_Sys_Req, Qt::Key_Print, Qt::Key_SysReq, 0},
    {45, XK_Insert, 0, Qt::Key_Insert, 0, 0},
    {46, XK_Delete, 0, Qt::Key_Delete, 0, 0},
    {47, XK_Help, 0, Qt::Key_Help, 0, 0},
    // Digits with the symbols Shift gives on the Japanese layout.
    {48, XK_0, XK_asciitilde, Qt::Key_0, 0, 0},
    {49, XK_1, XK_exclam, Qt::Key_1, Qt::Key_Exclam, 0},
    {50, XK_2, XK_quotedbl, Qt::Key_2, Qt::Key_QuoteDbl, 0},
    {51, XK_3, XK_numbersign, Qt::Key_3, Qt::Key_NumberSign, 0},
    {52, XK_4, XK_dollar, Qt::Key_4, Qt::Key_Dollar, 0},
    {53, XK_5, XK_percent, Qt::Key_5, Qt::Key_Percent, 0},
    {54, XK_6, XK_ampersand, Qt::Key_6, Qt::Key_Ampersand, 0},
    {55, XK_7, XK_apostrophe, Qt::Key_7, Qt::Key_Apostrophe, 0},
    {56, XK_8, XK_parenleft, Qt::Key_8, Qt::Key_ParenLeft, 0},
    {57, XK_9, XK_parenright, Qt::Key_9, Qt::Key_ParenRight, 0},
    {91, XK_Super_L, 0, Qt::Key_Super_L, 0, 0},
    {92, XK_Super_R, 0, Qt::Key_Super_R, 0, 0},
    {93, XK_Menu, 0, Qt::Key_Menu, 0, 0},
    // The keypad: digits and operators with NumLock, navigation keys without it.
    {96, XK_KP_0, 0, Qt::Key_0, 0, Keypad},
    {97, XK_KP_1, 0, Qt::Key_1, 0, Keypad},
    {98, XK_KP_2, 0, Qt::Key_2, 0, Keypad},
    {99, XK_KP_3, 0, Qt::Key_3, 0, Keypad},
    {100, XK_KP_4, 0, Qt::Key_4, 0, Keypad},
    {101, XK_KP_5, 0, Qt::Key_5, 0, Keypad},
    {102, XK_KP_6, 0, Qt::Key_6, 0, Keypad},
    {103, XK_KP_7, 0, Qt::Key_7, 0, Keypad},
    {104, XK_KP_8, 0, Qt::Key_8, 0, Keypad},
    {105, XK_KP_9, 0, Qt::Key_9, 0, Keypad},
    {106, XK_KP_Multiply, 0, Qt::Key_Asterisk, 0, Keypad},
    {107, XK_KP_Add, 0, Qt::Key_Plus, 0, Keypad},
    {108, XK_KP_Separator, 0, Qt::Key_Comma, 0, Keypad},
    {109, XK_KP_Subtract, 0, Qt::Key_Minus, 0, Keypad},
    {110, XK_KP_Decimal, 0, Qt::Key_Period, 0, Keypad},
    {111, XK_KP_Divide, 0, Qt::Key_Slash, 0, Keypad},
    {13, XK_KP_Enter, 0, Qt::Key_Enter, Qt::Key_Return, Keypad},
    {12, XK_KP_Begin, 0, Qt::Key_Clear, 0, Keypad},
    {33, XK_KP_Prior, 0, Qt::Key_PageUp, 0, Keypad},
    {34, XK_KP_Next, 0, Qt::Key_PageDown, 0, Keypad},
    {35, XK_KP_End, 0, Qt::Key_End, 0, Keypad},
    {36, XK_KP_Home, 0, Qt::Key_Home, 0, Keypad},
    {37, XK_KP_Left, 0, Qt::Key_Left, 0, Keypad},
    {38, XK_KP_Up, 0, Qt::Key_Up, 0, Keypad},
    {39, XK_KP_Right, 0, Qt::Key_Right, 0, Keypad},
    {40, XK_KP_Down, 0, Qt::Key_Down, 0, Keypad},
    {45, XK_KP_Insert, 0, Qt::Key_Insert, 0, Keypad},
    {46, XK_KP_Delete, 0, Qt::Key_Delete, 0, Keypad},
    {144, XK_Num_Lock, 0, Qt::Key_NumLock, 0, 0},
    {145, XK_Scroll_Lock, 0, Qt::Key_ScrollLock, 0, 0},
    // Punctuation keys of the Japanese layout.
    {186, XK_colon, XK_asterisk, Qt::Key_Colon, Qt::Key_Asterisk, 0},
    {187, XK_semicolon, XK_plus, Qt::Key_Semicolon, Qt::Key_Plus, 0},
    {188, XK_comma, XK_less, Qt::Key_Comma, Qt::Key_Less, 0},
    {189, XK_minus, XK_equal, Qt::Key_Minus, Qt::Key_Equal, 0},
    {190, XK_period, XK_greater, Qt::Key_Period, Qt::Key_Greater, 0},
    {191, XK_slash, XK_question, Qt::Key_Slash, Qt::Key_Question, 0},
    {192, XK_at, XK_grave, Qt::Key_At, Qt::Key_QuoteLeft, 0},
    {219, XK_bracketleft, XK_braceleft, Qt::Key_BracketLeft, Qt::Key_BraceLeft, 0},
    // The ro key shares its backslash with the yen key; its underscore tells them apart.
    {226, XK_backslash, XK_underscore, Qt::Key_Underscore, 0, NeedsShifted},
    {220, XK_backslash, XK_bar, Qt::Key_Backslash, Qt::Key_Bar, 0},
    {220, XK_yen, XK_bar, Qt::Key_yen, 0, 0},
    {221, XK_bracketright, XK_braceright, Qt::Key_BracketRight, Qt::Key_BraceRight, 0},
    {222, XK_asciicircum, XK_asciitilde, Qt::Key_AsciiCircum, Qt::Key_AsciiTilde, 0},
    {229, XK_Zenkaku_Hankaku, XK_Kanji, Qt::Key_Zenkaku_Hankaku, 0, 0},
    {229, XK_Zenkaku, 0, Qt::Key_Zenkaku, 0, 0},
    {229, XK_Hankaku, 0, Qt::Key_Hankaku, 0, 0},
    {240, XK_Eisu_toggle, XK_Caps_Lock, Qt::Key_Eisu_toggle, Qt::Key_CapsLock, 0},
    {240, XK_Caps_Lock, 0, 0, 0, 0},
    {242, XK_Hiragana_Katakana, XK_Romaji, Qt::Key_Hiragana_Katakana, 0, 0},
    // The evdev rules give the keys F13 to F18 these symbols.
    {124, XF86XK_Tools, 0, 0, 0, 0},
    {125, XF86XK_Launch5, 0, 0, 0, 0},
    {126, XF86XK_Launch6, 0, 0, 0, 0},
    {127, XF86XK_Launch7, 0, 0, 0, 0},
    {128, XF86XK_Launch8, 0, 0, 0, 0},
    {129, XF86XK_Launch9, 0, 0, 0, 0},
    // Other layouts: their keys get the code the Windows layout of that language gives them,
    // told apart by the pair of symbols where the Japanese layout shares the base symbol.
    // US (the 101-key layout).
    {186, XK_semicolon, XK_colon, 0, 0, 0},
    {187, XK_equal, XK_plus, 0, 0, 0},
    {192, XK_grave, XK_asciitilde, 0, 0, 0},
    {222, XK_apostrophe, XK_quotedbl, 0, 0, 0},
    // German, with and without dead keys.
    {186, XK_udiaeresis, XK_Udiaeresis, 0, 0, 0},
    {187, XK_plus, XK_asterisk, 0, 0, 0},
    {191, XK_numbersign, XK_apostrophe, 0, 0, 0},
    {192, XK_odiaeresis, XK_Odiaeresis, 0, 0, 0},
    {219, XK_ssharp, XK_question, 0, 0, 0},
    {220, XK_dead_circumflex, XK_degree, 0, 0, 0},
    {220, XK_asciicircum, XK_degree, 0, 0, 0},
    {221, XK_dead_acute, XK_dead_grave, 0, 0, 0},
    {221, XK_acute, XK_grave, 0, 0, 0},
    {222, XK_adiaeresis, XK_Adiaeresis, 0, 0, 0},
    // The key beside the left Shift of 105-key keyboards (Windows' 226) has no code: X gives it
    // the same symbols under the US and Japanese maps too, where 226 must stay the ro key.
};

constexpr uint32_t kFirstKeypadSym = XK_KP_Space;
constexpr uint32_t kLastKeypadSym = XK_KP_9;

bool IsKeypadSym(uint32_t sym) {
    return sym >= kFirstKeypadSym && sym <= kLastKeypadSym;
}

int VirtualKeyFromSym(uint32_t sym, uint32_t shifted) {
    if (sym >= XK_a && sym <= XK_z)
        return int(sym - XK_a) + 'A';
    if (sym >= XK_A && sym <= XK_Z)
        return int(sym - XK_A) + 'A';
    if (sym >= XK_F1 && sym <= XK_F24)
        return int(sym - XK_F1) + VkF1;
    const Row* fallback = nullptr;
    for (const Row& row : kRows) {
        if (row.sym != sym)
            continue;
        if (row.shiftedSym == shifted && shifted != 0)
            return row.vk;
        if (!fallback && !(row.flags & NeedsShifted))
            fallback = &row;
    }
    return fallback ? fallback->vk : 0;
}

// The keyboard map of a connection for the length of one lookup.
struct KeySymbolsDeleter {
    void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
};
using KeySymbols = std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter>;

} // namespace

int VirtualKeyFromQtKey(int qtKey, bool keypad) {
    if (qtKey == 0)
        return 0;
    if (!keypad) {
        if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
            return qtKey - Qt::Key_A + 'A';
        if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
            return qtKey - Qt::Key_F1 + VkF1;
    }
    for (const Row& row : kRows) {
        if (bool(row.flags & Keypad) == keypad && (row.qtKey == qtKey || row.qtAlt == qtKey))
            return row.vk;
    }
    return 0;
}

int VirtualKeyFromKeysyms(uint32_t base, uint32_t shifted, uint32_t reported) {
    // NumLock chooses between the keypad's digits and its navigation keys.
    if (IsKeypadSym(reported))
        return VirtualKeyFromSym(reported, 0);
    if (base != 0) {
        if (int vk = VirtualKeyFromSym(base, shifted))
            return vk;
    }
    return reported != 0 && reported != base ? VirtualKeyFromSym(reported, 0) : 0;
}

int VirtualKeyFromXKey(xcb_connection_t* connection, uint8_t keycode, uint32_t reported,
                       uint16_t state) {
    if (!connection || keycode == 0)
        return VirtualKeyFromKeysyms(0, 0, reported);
    KeySymbols symbols(xcb_key_symbols_alloc(connection));
    if (!symbols)
        return VirtualKeyFromKeysyms(0, 0, reported);
    // XKB reports the active group in bits 13 and 14; each group holds two core columns.
    const int group = (state >> 13) & 3;
    const auto base = [&](int g) {
        return xcb_key_symbols_get_keysym(symbols.get(), keycode, 2 * g);
    };
    const auto shifted = [&](int g) {
        return xcb_key_symbols_get_keysym(symbols.get(), keycode, 2 * g + 1);
    };
    int vk = VirtualKeyFromKeysyms(base(group), shifted(group), reported);
    // A layout without Latin symbols still names its keys by the first group's.
    if (vk == 0 && group != 0)
        vk = VirtualKeyFromKeysyms(base(0), shifted(0), 0);
    return vk;
}

int VirtualKeyFromEvent(const QKeyEvent* event) {
    if (!event)
        return 0;
    // Presses from the X server carry their keycode; synthesised ones do not.
    if (event->nativeScanCode() != 0) {
        if (xcb_connection_t* connection = AppXConnection()) {
            const int vk =
                VirtualKeyFromXKey(connection, uint8_t(event->nativeScanCode()),
                                   event->nativeVirtualKey(), uint16_t(event->nativeModifiers()));
            if (vk != 0)
                return vk;
        }
    }
    return VirtualKeyFromQtKey(event->key(), event->modifiers() & Qt::KeypadModifier);
}

KeyStroke KeyStrokeFromEvent(const QKeyEvent* event) {
    KeyStroke stroke;
    if (!event)
        return stroke;
    stroke.code = VirtualKeyFromEvent(event);
    stroke.modifiers = KeyModifiers::fromQt(event->modifiers());
    // The X state of a press does not yet hold the modifier being pressed; Windows' does.
    switch (stroke.code) {
    case VkShift:
        stroke.modifiers |= KeyModifiers::Shift;
        break;
    case VkControl:
        stroke.modifiers |= KeyModifiers::Ctrl;
        break;
    case VkMenu:
        stroke.modifiers |= KeyModifiers::Alt;
        break;
    default:
        break;
    }
    return stroke;
}

uint16_t XMaskFromModifiers(KeyModifiers modifiers) {
    uint16_t mask = 0;
    if (modifiers.has(KeyModifiers::Shift))
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers.has(KeyModifiers::Ctrl))
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers.has(KeyModifiers::Alt))
        mask |= XCB_MOD_MASK_1;
    return mask;
}

KeyModifiers ModifiersFromXMask(uint16_t state) {
    KeyModifiers modifiers;
    if (state & XCB_MOD_MASK_SHIFT)
        modifiers |= KeyModifiers::Shift;
    if (state & XCB_MOD_MASK_CONTROL)
        modifiers |= KeyModifiers::Ctrl;
    if (state & XCB_MOD_MASK_1)
        modifiers |= KeyModifiers::Alt;
    return modifiers;
}

namespace {

// Every key of the keyboard map that gives virtualKey (with or without NumLock), best first:
// the key carrying the code's first symbol (the Japanese key), for the keypad the symbol of its
// NumLock level, on evdev servers the F-key itself over a media key with the same symbol, and
// then the lower keycode.
std::vector<XKey> RankedKeys(xcb_connection_t* connection, int virtualKey) {
    std::vector<XKey> keys;
    if (!connection || virtualKey <= 0)
        return keys;
    std::vector<const Row*> rows;
    uint32_t rangeSym = 0;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        rangeSym = uint32_t(XK_a + (virtualKey - 'A'));
    else if (virtualKey >= VkF1 && virtualKey <= VkF1 + 23)
        rangeSym = uint32_t(XK_F1 + (virtualKey - VkF1));
    for (const Row& row : kRows) {
        if (row.vk == virtualKey)
            rows.push_back(&row);
    }
    if (rangeSym == 0 && rows.empty())
        return keys;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    KeySymbols symbols(xcb_key_symbols_alloc(connection));
    if (!setup || !symbols)
        return keys;

    struct Candidate {
        int rank[3];
        XKey key;
    };
    std::vector<Candidate> candidates;
    for (int code = setup->min_keycode; code <= setup->max_keycode; ++code) {
        const uint32_t base = xcb_key_symbols_get_keysym(symbols.get(), xcb_keycode_t(code), 0);
        const uint32_t shifted = xcb_key_symbols_get_keysym(symbols.get(), xcb_keycode_t(code), 1);
        if (base == 0)
            continue;
        const bool numLockLevel = IsKeypadSym(shifted);
        if (VirtualKeyFromKeysyms(base, shifted, base) != virtualKey &&
            !(numLockLevel && VirtualKeyFromKeysyms(base, shifted, shifted) == virtualKey))
            continue;
        Candidate c{{int(rows.size()) + 1, 1, 1}, {base, uint8_t(code)}};
        if (rangeSym != 0 && base == rangeSym) {
            c.rank[0] = 0;
        } else {
            for (size_t i = 0; i < rows.size(); ++i) {
                const Row& row = *rows[i];
                const bool onNumLock = (row.flags & Keypad) && shifted == row.sym;
                if (row.sym != base && !onNumLock)
                    continue;
                c.rank[0] = int(i) + 1;
                c.rank[1] = (row.flags & Keypad) && !onNumLock ? 1 : 0;
                c.key.keysym = row.sym;
                break;
            }
        }
        // The evdev rules give F13 to F18 (keycodes 191 to 196) the symbols of media keys.
        const bool evdevFKey =
            virtualKey >= VkF13 && virtualKey <= VkF13 + 5 && code == 191 + (virtualKey - VkF13);
        c.rank[2] = evdevFKey ? 0 : 1;
        candidates.push_back(c);
    }
    std::stable_sort(
        candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            return std::lexicographical_compare(a.rank, a.rank + 3, b.rank, b.rank + 3);
        });
    for (const Candidate& c : candidates)
        keys.push_back(c.key);
    return keys;
}

} // namespace

std::vector<XKey> XKeysFromVirtualKey(xcb_connection_t* connection, int virtualKey) {
    return RankedKeys(connection, virtualKey);
}

XKey XKeyFromVirtualKey(xcb_connection_t* connection, int virtualKey) {
    const std::vector<XKey> keys = RankedKeys(connection, virtualKey);
    if (!keys.empty())
        return keys.front();
    // No key carries it: still name the symbol the code stands for.
    XKey key;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        key.keysym = uint32_t(XK_a + (virtualKey - 'A'));
    else if (virtualKey >= VkF1 && virtualKey <= VkF1 + 23)
        key.keysym = uint32_t(XK_F1 + (virtualKey - VkF1));
    else {
        for (const Row& row : kRows) {
            if (row.vk == virtualKey) {
                key.keysym = row.sym;
                break;
            }
        }
    }
    return key;
}

} // namespace platform

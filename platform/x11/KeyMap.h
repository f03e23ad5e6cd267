#pragma once

#include "platform/core/KeyModifiers.h"
#include "platform/x11/XConnection.h"

#include <Qt>
#include <cstdint>
#include <vector>

class QKeyEvent;

namespace platform {

// Key bindings keep their Windows meaning: a virtual-key code and the modifiers held with it
// (KeyModifiers, which knows both stored mask forms).

// Some virtual-key codes the port refers to by name.
enum VirtualKey {
    VkBack = 8,
    VkTab = 9,
    VkClear = 12,
    VkReturn = 13,
    VkShift = 16,
    VkControl = 17,
    VkMenu = 18,
    VkPause = 19,
    VkCapital = 20,
    VkEscape = 27,
    VkSpace = 32,
    VkLWin = 91,
    VkNumpad0 = 96,
    VkMultiply = 106,
    VkAdd = 107,
    VkSeparator = 108,
    VkSubtract = 109,
    VkDecimal = 110,
    VkDivide = 111,
    VkF1 = 112,
    VkF13 = 124,
    VkF16 = 127,
    VkNumLock = 144,
    VkOemColon = 186,     // ":*" on the Japanese layout
    VkOemSemicolon = 187, // ";+"
    VkOemComma = 188,
    VkOemMinus = 189,
    VkOemPeriod = 190,
    VkOemSlash = 191,
    VkOemAt = 192, // "@`"
    VkOemLBracket = 219,
    VkOemYen = 220, // "\|" (yen key)
    VkOemRBracket = 221,
    VkOemCaret = 222,     // "^~"
    VkOemBackslash = 226, // "\_" (ro key)
    VkZenkakuHankaku = 229,
    VkOemCapsLock = 240, // 英数 / CapsLock
};

// A key press as stored: virtual-key code (0 when the key has no code) and its modifiers.
struct KeyStroke {
    int code = 0;
    KeyModifiers modifiers;
};

// The binding of a Qt key press. Events from the X server are mapped by the physical key they
// came from (its keycode and the keyboard's current map), so shifted punctuation keeps the code
// of its key; events without native data (synthesised ones) are read as on the Japanese layout.
// A modifier key pressed alone carries its own bit, as the Windows key-down does.
KeyStroke KeyStrokeFromEvent(const QKeyEvent* event);
int VirtualKeyFromEvent(const QKeyEvent* event);

// Virtual key of a Qt key code alone, read as on the Japanese layout; keypad selects the
// numeric keypad's codes. 0 when the key has no code.
int VirtualKeyFromQtKey(int qtKey, bool keypad);

// Virtual key of an X key from its keysyms: base and shifted are the first two symbols of the
// key in the active group, reported is the symbol the press produced (it decides the keypad,
// which follows NumLock). 0 when the key has no code.
int VirtualKeyFromKeysyms(uint32_t base, uint32_t shifted, uint32_t reported);

// Virtual key of an X key press (keycode, the keysym it produced, the event state), looked up
// in the keyboard map of the connection. 0 when the key has no code.
int VirtualKeyFromXKey(xcb_connection_t* connection, uint8_t keycode, uint32_t reported,
                       uint16_t state);

// X modifier masks of a binding's modifiers (Alt → Mod1, Ctrl → Control, Shift → Shift) and
// back; lock and other modifier bits of an X state are dropped.
uint16_t XMaskFromModifiers(KeyModifiers modifiers);
KeyModifiers ModifiersFromXMask(uint16_t state);

// The X key that a virtual-key code stands for: its keysym and the keycode that carries it on
// the current keyboard map (0 when the keyboard has no such key or the code has no keysym).
struct XKey {
    uint32_t keysym = 0;
    uint8_t keycode = 0;
};
XKey XKeyFromVirtualKey(xcb_connection_t* connection, int virtualKey);
// Every key that gives the code, best first (XKeyFromVirtualKey's is the first): Enter and the
// keypad's Enter, both Shift keys, the keypad keys whose NumLock level gives it. A grab that is
// to fire as the Windows hot key does takes them all.
std::vector<XKey> XKeysFromVirtualKey(xcb_connection_t* connection, int virtualKey);

} // namespace platform

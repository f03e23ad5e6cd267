#pragma once

#include <QtGlobal>

#include <vector>
#include <xcb/xcb.h>

namespace platform {

// A passive grab matches its modifiers exactly, so a grab that should work whatever the state
// of CapsLock, NumLock and ScrollLock is made once for every combination of those lock bits that
// the grab's own mask does not name.
struct LockCombinations {
    quint16 ignored = 0;        // the lock bits, whatever their state
    std::vector<quint16> masks; // every subset of ignored, 0 included
};

// The combinations for a grab of mask, from the server's current modifier mapping (NumLock and
// ScrollLock have no fixed bit).
LockCombinations LockCombinationsFor(xcb_connection_t* connection, quint16 mask);

// The modifier bits that count for a grab: Shift, Control and Mod1 … Mod5 without Lock.
inline constexpr quint16 kGrabModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL |
                                          XCB_MOD_MASK_1 | XCB_MOD_MASK_2 | XCB_MOD_MASK_3 |
                                          XCB_MOD_MASK_4 | XCB_MOD_MASK_5;

} // namespace platform

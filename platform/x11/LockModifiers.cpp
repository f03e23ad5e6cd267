/*
 * Asks the server which modifier bits NumLock and ScrollLock sit on, adds the fixed CapsLock bit,
 * drops those that the grab's mask names and lists every subset of the rest.
 */
#include "platform/x11/LockModifiers.h"

#include <X11/keysym.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb_keysyms.h>

namespace platform {

LockCombinations LockCombinationsFor(xcb_connection_t* c, quint16 mask) {
    quint16 numLock = 0;
    quint16 scrollLock = 0;
    std::unique_ptr<xcb_key_symbols_t, void (*)(xcb_key_symbols_t*)> symbols(
        xcb_key_symbols_alloc(c), xcb_key_symbols_free);
    auto* reply = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
    if (reply && symbols) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
        const int perModifier = reply->keycodes_per_modifier;
        for (int mod = 0; mod < 8; ++mod) {
            for (int k = 0; k < perModifier; ++k) {
                // The keycodes form eight rows, one per modifier bit: with 4 per row, Mod2 (row 4)
                // starts at index 16. Keycode 0 is an empty slot.
                const xcb_keycode_t code = codes[mod * perModifier + k];
                for (int col = 0; code != 0 && col < 4; ++col) {
                    const xcb_keysym_t sym = xcb_key_symbols_get_keysym(symbols.get(), code, col);
                    if (sym == XK_Num_Lock)
                        numLock = quint16(1u << mod);
                    else if (sym == XK_Scroll_Lock)
                        scrollLock = quint16(1u << mod);
                }
            }
        }
    }
    free(reply);

    LockCombinations result;
    // A lock found on no modifier is still 0 here and adds nothing, so a failed lookup leaves
    // CapsLock alone.
    for (quint16 lock : {quint16(XCB_MOD_MASK_LOCK), numLock, scrollLock})
        if (!(lock & mask))
            result.ignored |= lock;
    // Subtracting 1 and masking steps down through the subsets: 0x12 gives 0x12, 0x10, 0x02, 0.
    // The exit test follows the push so that 0 is included; stepping on from 0 would wrap round to
    // the full set.
    for (quint16 sub = result.ignored;; sub = quint16((sub - 1) & result.ignored)) {
        result.masks.push_back(sub);
        if (sub == 0)
            break;
    }
    return result;
}

} // namespace platform

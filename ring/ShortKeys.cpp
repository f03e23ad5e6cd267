/*
 * Finds a key press's action by scanning the short-key table.
 */
#include "ring/ShortKeys.h"

int MatchShortKey(const KeySettings& keys, int keyCode, int shift) {
    // Unused entries hold 0, so code 0 would match them.
    if (keyCode == 0)
        return -1;
    for (int s = 0; s < kShortKeySlots; ++s) {
        for (int a = 0; a < kShortKeyActions; ++a) {
            if (keys.ShortKeyCode[a][s] == keyCode &&
                keys.ShortKeyShift[a][s].toEventForm() == shift)
                return a;
        }
    }
    return -1;
}

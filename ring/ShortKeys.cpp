#include "ring/ShortKeys.h"

#include "app/Settings.h"

int MatchShortKey(int keyCode, int shift) {
    using namespace Settings;
    if (keyCode == 0)
        return -1;
    for (int s = 0; s < kShortKeySlots; ++s) {
        for (int a = 0; a < kShortKeyActions; ++a) {
            if (ShortKeyCode[a][s] == keyCode && ShortKeyShift[a][s] == shift)
                return a;
        }
    }
    return -1;
}

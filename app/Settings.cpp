/*
 * Sets the shared settings variables back to zero, false or empty, in memory only.
 */
#include "app/Settings.h"

namespace Settings {

void ResetSettingsVariables() {
    CenterX = CenterY = 0;
    AutoR = false;
    MaxR = MinR = IconItv = 0;
    Smooth = 0;
    RoteRad = RoteTime = 0.0f;
    HotKeyCode = HotKeyShift = 0;
    // LoadSettings fills only the slots the file counts, so clearing them before a load keeps
    // earlier keys out of the rest.
    for (int i = 0; i < kShortKeyActions; ++i)
        for (int j = 0; j < kShortKeySlots; ++j)
            ShortKeyCode[i][j] = ShortKeyShift[i][j] = 0;
    ShortKeyPriority = boolAccessKey = false;
    boolSEHor = boolSEUp = boolSEDown = boolSEExe = false;
    SEHor.clear();
    SEUp.clear();
    SEDown.clear();
    SEExe.clear();
    DefaultPos = HotKeyAction = 0;
    boolDeskTopClick = boolMouseCentering = boolMouseCenteringMouseOnly = false;
}

} // namespace Settings

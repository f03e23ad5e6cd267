/*
 * Copies settings between the global variables in namespace ::Settings and the Settings structure,
 * in both directions. The message settings take another way: they are passed in when reading, are
 * not stored back into the variables, and go to the file writer as arguments together with the
 * centre. A setting added to one of the two copy functions belongs in the other as well, or it is
 * lost on the way through.
 */
#include "options/OptionsSettings.h"

#include "app/Settings.h"
#include "app/SettingsFile.h"

namespace options {

Settings SettingsFromVariables(const MessageSettings& message) {
    namespace V = ::Settings;
    Settings s;
    // The braces fill the members by position, so this list must follow their declared order; two
    // swapped values of the same type would still compile.
    s.ring = {V::CenterX, V::CenterY, V::AutoR,   V::MaxR,    V::MinR,
              V::IconItv, V::Smooth,  V::RoteRad, V::RoteTime};
    s.message = message;
    s.keys.HotKeyCode = V::HotKeyCode;
    s.keys.HotKeyShift = V::HotKeyShift;
    for (int a = 0; a < kShortKeyActions; ++a)
        for (int j = 0; j < kShortKeySlots; ++j) {
            s.keys.ShortKeyCode[a][j] = V::ShortKeyCode[a][j];
            s.keys.ShortKeyShift[a][j] = V::ShortKeyShift[a][j];
        }
    s.keys.ShortKeyPriority = V::ShortKeyPriority;
    s.keys.boolAccessKey = V::boolAccessKey;
    s.sounds = {V::boolSEHor,  V::SEHor,  V::boolSEUp,  V::SEUp,
                V::boolSEDown, V::SEDown, V::boolSEExe, V::SEExe};
    s.behaviour = {V::DefaultPos, V::HotKeyAction, V::boolDeskTopClick, V::boolMouseCentering,
                   V::boolMouseCenteringMouseOnly};
    return s;
}

void StoreSettingsVariables(const Settings& s) {
    namespace V = ::Settings;
    V::CenterX = s.ring.CenterX;
    V::CenterY = s.ring.CenterY;
    V::AutoR = s.ring.AutoR;
    V::MaxR = s.ring.MaxR;
    V::MinR = s.ring.MinR;
    V::IconItv = s.ring.IconItv;
    V::Smooth = s.ring.Smooth;
    V::RoteRad = s.ring.RoteRad;
    V::RoteTime = s.ring.RoteTime;
    V::HotKeyCode = s.keys.HotKeyCode;
    V::HotKeyShift = s.keys.HotKeyShift;
    for (int a = 0; a < kShortKeyActions; ++a)
        for (int j = 0; j < kShortKeySlots; ++j) {
            V::ShortKeyCode[a][j] = s.keys.ShortKeyCode[a][j];
            V::ShortKeyShift[a][j] = s.keys.ShortKeyShift[a][j];
        }
    V::ShortKeyPriority = s.keys.ShortKeyPriority;
    V::boolAccessKey = s.keys.boolAccessKey;
    V::boolSEHor = s.sounds.boolSEHor;
    V::SEHor = s.sounds.SEHor;
    V::boolSEUp = s.sounds.boolSEUp;
    V::SEUp = s.sounds.SEUp;
    V::boolSEDown = s.sounds.boolSEDown;
    V::SEDown = s.sounds.SEDown;
    V::boolSEExe = s.sounds.boolSEExe;
    V::SEExe = s.sounds.SEExe;
    V::DefaultPos = s.behaviour.DefaultPos;
    V::HotKeyAction = s.behaviour.HotKeyAction;
    V::boolDeskTopClick = s.behaviour.boolDeskTopClick;
    V::boolMouseCentering = s.behaviour.boolMouseCentering;
    V::boolMouseCenteringMouseOnly = s.behaviour.boolMouseCenteringMouseOnly;
}

// The centre comes as an argument and the one in s.ring is ignored, so the file can take a centre
// that the running ring does not use yet. Ring, key, sound and behaviour settings are not passed
// on here.
void SaveSettingsValue(const Settings& s, QPoint centre) {
    const MessageSettings& m = s.message;
    SaveSettings(m.boolMsg, m.MsgPos, m.MsgAlign, m.MsgStyle, m.MsgColor, m.MsgFont, m.MsgFontSize,
                 centre.x(), centre.y());
}

} // namespace options

#pragma once

#include <QPoint>
#include <QString>
#include <QtGlobal>

// Every setting of krl.ini as one value, grouped by what it drives. The options dialog is
// filled from such a value and gives one back.
namespace options {

inline constexpr int kShortKeyActions = 7;
inline constexpr int kShortKeySlots = 5;

struct RingSettings {
    qint32 CenterX = 0, CenterY = 0;
    bool AutoR = false;
    qint32 MaxR = 0, MinR = 0, IconItv = 0;
    qint16 Smooth = 0;
    float RoteRad = 0.0f, RoteTime = 0.0f;
};

struct MessageSettings {
    bool boolMsg = false;
    qint16 MsgPos = 0;
    QString MsgStyle;
    qint16 MsgAlign = 0;
    qint32 MsgColor = 0;
    QString MsgFont;
    qint16 MsgFontSize = 0;
};

struct KeySettings {
    qint32 HotKeyCode = 0, HotKeyShift = 0; // hot-key form: 1 Alt, 2 Ctrl, 4 Shift
    // Key-event form: 1 Shift, 2 Ctrl, 4 Alt; a row ends at its first code 0.
    qint32 ShortKeyCode[kShortKeyActions][kShortKeySlots] = {};
    qint32 ShortKeyShift[kShortKeyActions][kShortKeySlots] = {};
    bool ShortKeyPriority = false, boolAccessKey = false;
};

struct SoundSettings {
    bool boolSEHor = false;
    QString SEHor;
    bool boolSEUp = false;
    QString SEUp;
    bool boolSEDown = false;
    QString SEDown;
    bool boolSEExe = false;
    QString SEExe;
};

struct BehaviourSettings {
    qint16 DefaultPos = 0, HotKeyAction = 0;
    bool boolDeskTopClick = false, boolMouseCentering = false, boolMouseCenteringMouseOnly = false;
};

struct Settings {
    RingSettings ring;
    MessageSettings message;
    KeySettings keys;
    SoundSettings sounds;
    BehaviourSettings behaviour;
};

// The settings variables as one value; the message part is the caller's (the ring's state).
Settings SettingsFromVariables(const MessageSettings& message);
// Stores everything but the message settings into the settings variables.
void StoreSettingsVariables(const Settings& settings);
// SaveSettings with the message settings of the value and the given centre.
void SaveSettingsValue(const Settings& settings, QPoint centre);

} // namespace options

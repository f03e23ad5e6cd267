#pragma once

#include <QString>
#include <QtGlobal>

// The settings of krl.ini as one value, grouped as the options dialog's pages group them. Each
// member is named after its key. A default-constructed value holds 0, false and the empty text,
// which is what the loader starts from.

inline constexpr int kShortKeyActions = 7; // launch, folder, hide, left, right, up, down
inline constexpr int kShortKeySlots = 5;

enum ShortKeyAction : int {
    ActionLaunch = 0,
    ActionOpenFolder = 1,
    ActionHide = 2,
    ActionSlideLeft = 3,
    ActionSlideRight = 4,
    ActionRollUp = 5,
    ActionRollDown = 6,
};

struct RingSettings {
    qint32 CenterX = 0, CenterY = 0;
    bool AutoR = false;
    qint32 MaxR = 0, MinR = 0, IconItv = 0;
    qint16 Smooth = 0;
    float RoteRad = 0, RoteTime = 0;
    friend bool operator==(const RingSettings&, const RingSettings&) = default;
};

struct MessageSettings {
    bool showMessage = false;
    qint16 MsgPos = 0;
    QString MsgStyle;
    qint16 MsgAlign = 0;
    qint32 MsgColor = 0;
    QString MsgFont;
    qint16 MsgFontSize = 0;
    friend bool operator==(const MessageSettings&, const MessageSettings&) = default;
};

struct KeySettings {
    qint32 HotKeyCode = 0;
    qint32 HotKeyShift = 0; // hot-key form: 1 Alt, 2 Ctrl, 4 Shift
    // Key-event form: 1 Shift, 2 Ctrl, 4 Alt. A row's count is its number of leading non-zero
    // codes.
    qint32 ShortKeyCode[kShortKeyActions][kShortKeySlots] = {};
    qint32 ShortKeyShift[kShortKeyActions][kShortKeySlots] = {};
    bool ShortKeyPriority = false, accessKeys = false;
    // The mouse trigger (settings/MouseTrigger.h): button and modifiers.
    qint32 mouseTriggerButton = 0;
    qint32 mouseTriggerShift = 0;
    friend bool operator==(const KeySettings&, const KeySettings&) = default;
};

struct SoundSettings {
    bool playSlideSound = false;
    QString SEHor;
    bool playRollUpSound = false;
    QString SEUp;
    bool playRollDownSound = false;
    QString SEDown;
    bool playLaunchSound = false;
    QString SEExe;
    friend bool operator==(const SoundSettings&, const SoundSettings&) = default;
};

struct BehaviourSettings {
    qint16 DefaultPos = 0, HotKeyAction = 0;
    bool desktopDoubleClick = false, centreOnPointer = false, centreOnPointerMouseOnly = false;
    friend bool operator==(const BehaviourSettings&, const BehaviourSettings&) = default;
};

struct Settings {
    RingSettings ring;
    MessageSettings message;
    KeySettings keys;
    SoundSettings sounds;
    BehaviourSettings behaviour;
    friend bool operator==(const Settings&, const Settings&) = default;
};

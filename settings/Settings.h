#pragma once

#include "platform/core/KeyModifiers.h"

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

// The stored codes of krl.ini, their numbers as written. A number outside an enum's range (a
// hand-edited file) is kept as it is, so that saving writes it back unchanged.

// Where the caption message sits (MsgPos) and how its lines align (MsgAlign).
enum class MessagePosition : qint16 { Above = 0, Middle = 1, Below = 2 };
enum class MessageAlignment : qint16 { Left = 0, Centre = 1, Right = 2 };
// Where the cursor stands when the ring hides (DefaultPos): where it was, or back on the first
// item of the first group.
enum class CursorStart : qint16 { WhereItWas = 0, FirstItem = 1 };
// What the hot key does while the ring is shown (HotKeyAction).
enum class HotKeyAction : qint16 { Nothing = 0, Hide = 1, Launch = 2 };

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
    MessagePosition position = MessagePosition::Above;
    QString MsgStyle;
    MessageAlignment alignment = MessageAlignment::Left;
    qint32 MsgColor = 0;
    QString MsgFont;
    qint16 MsgFontSize = 0;
    friend bool operator==(const MessageSettings&, const MessageSettings&) = default;
};

struct KeySettings {
    qint32 HotKeyCode = 0;
    platform::KeyModifiers HotKeyShift; // stored in hot-key form
    // A row's count is its number of leading non-zero codes. The shifts are stored in key-event
    // form.
    qint32 ShortKeyCode[kShortKeyActions][kShortKeySlots] = {};
    platform::KeyModifiers ShortKeyShift[kShortKeyActions][kShortKeySlots] = {};
    bool ShortKeyPriority = false, accessKeys = false;
    // The mouse trigger (settings/MouseTrigger.h): button and modifiers.
    qint32 mouseTriggerButton = 0;
    qint32 mouseTriggerShift = 0;
    // A hot key the desktop refused at a start and the user has been told about, as
    // "HotKeyShift,HotKeyCode": while the stored key is this one, later starts do not ask again.
    // Not one of the original's keys; "" when there is none.
    QString HotKeyRefused;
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
    // SEHor … hold where each file was found. Where that is not the name the user gave (a name
    // relative to the program folder), the name given, which krl.ini keeps: so a copied or moved
    // program folder keeps its sounds. Empty when the two are the same.
    QString givenSEHor{}, givenSEUp{}, givenSEDown{}, givenSEExe{};
    friend bool operator==(const SoundSettings&, const SoundSettings&) = default;
};

struct BehaviourSettings {
    CursorStart cursorStart = CursorStart::WhereItWas;
    HotKeyAction hotKeyAction = HotKeyAction::Nothing;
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

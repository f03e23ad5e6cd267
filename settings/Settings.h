#pragma once

#include <QString>
#include <QtGlobal>

// The settings variables: one process-wide variable per key of krl.ini, named after the key.
// Before start-up loads them they hold 0, false and the empty text.
namespace Settings {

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

inline qint32 CenterX = 0;
inline qint32 CenterY = 0;
inline bool AutoR = false;
inline qint32 MaxR = 0;
inline qint32 MinR = 0;
inline qint32 IconItv = 0;
inline qint16 Smooth = 0;
inline float RoteRad = 0.0f;
inline float RoteTime = 0.0f;

inline qint32 HotKeyCode = 0;
inline qint32 HotKeyShift = 0; // hot-key form: 1 Alt, 2 Ctrl, 4 Shift

// Key-event form: 1 Shift, 2 Ctrl, 4 Alt. A row's count is its number of leading non-zero codes.
inline qint32 ShortKeyCode[kShortKeyActions][kShortKeySlots] = {};
inline qint32 ShortKeyShift[kShortKeyActions][kShortKeySlots] = {};
inline bool ShortKeyPriority = false;
inline bool boolAccessKey = false;

inline bool boolSEHor = false;
inline QString SEHor;
inline bool boolSEUp = false;
inline QString SEUp;
inline bool boolSEDown = false;
inline QString SEDown;
inline bool boolSEExe = false;
inline QString SEExe;

inline qint16 DefaultPos = 0;
inline qint16 HotKeyAction = 0;
inline bool boolDeskTopClick = false;
inline bool boolMouseCentering = false;
inline bool boolMouseCenteringMouseOnly = false;

// Back to the values before start-up (tests run start-up more than once).
void ResetSettingsVariables();

} // namespace Settings

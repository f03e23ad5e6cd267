#pragma once

#include <QString>
#include <QtGlobal>

// The mouse trigger: a mouse button that summons the ring as the hot key does. The button is
// stored as the X server numbers it (2 middle, 8 back, 9 forward; 0 none), the modifiers in the hot
// key's form (1 Alt, 2 Ctrl, 4 Shift) with 8 for Super, the value Windows gives its logo key there.
namespace MouseTrigger {

inline constexpr qint32 kNone = 0;
inline constexpr qint32 kMiddle = 2;
inline constexpr qint32 kBack = 8;
inline constexpr qint32 kForward = 9;

inline constexpr qint32 kAlt = 1;
inline constexpr qint32 kCtrl = 2;
inline constexpr qint32 kShift = 4;
inline constexpr qint32 kSuper = 8;
inline constexpr qint32 kAllModifiers = kAlt | kCtrl | kShift | kSuper;

inline constexpr bool IsButton(qint32 button) {
    return button == kNone || button == kMiddle || button == kBack || button == kForward;
}

// "なし", or the modifiers and the button as the options dialog shows them ("Ctrl + 中ボタン").
QString Name(qint32 button, qint32 modifiers);
QString ButtonName(qint32 button);

} // namespace MouseTrigger

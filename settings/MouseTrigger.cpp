/*
 * Builds the text that names a mouse trigger, the modifiers first and then the button.
 */
#include "settings/MouseTrigger.h"

namespace MouseTrigger {

QString ButtonName(qint32 button) {
    switch (button) {
    case kMiddle:
        return QStringLiteral("中ボタン");
    case kBack:
        return QStringLiteral("戻るボタン");
    case kForward:
        return QStringLiteral("進むボタン");
    default:
        return QStringLiteral("なし");
    }
}

QString Name(qint32 button, qint32 modifiers) {
    // Without a usable button the modifiers are dropped: kNone with kCtrl is still "なし".
    if (button == kNone || !IsButton(button))
        return ButtonName(kNone);
    // In the order the hot key's name gives them, Super last.
    QString text;
    if (modifiers & kShift)
        text += QStringLiteral("Shift + ");
    if (modifiers & kCtrl)
        text += QStringLiteral("Ctrl + ");
    if (modifiers & kAlt)
        text += QStringLiteral("Alt + ");
    if (modifiers & kSuper)
        text += QStringLiteral("Super + ");
    // Button 8 with modifiers 6 (4 + 2) gives "Shift + Ctrl + 戻るボタン".
    return text + ButtonName(button);
}

} // namespace MouseTrigger

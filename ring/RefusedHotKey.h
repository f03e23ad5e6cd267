#pragma once

#include "platform/core/KeyModifiers.h"

#include <QString>
#include <QtGlobal>

#include <span>

// What the program says and offers when the desktop does not give it the stored hot key. On X
// a refused grab means another client holds the key (most desktops hold Alt+Space), and a
// restart does not free it; so the first start offers a usual launcher key that is free, a
// refusal the user has answered is not asked again, and the tray's tip tells why there is no
// hot key.
namespace RefusedHotKey {

struct Key {
    platform::KeyModifiers shift;
    qint32 code = 0;
};

// The keys offered in place of a refused one, in order: Ctrl+Alt+Space, Alt+Shift+Space,
// Ctrl+Shift+Space. Not Ctrl+Space, which is the input method's key on Japanese desktops, and
// not Super+Space, which the stored hot-key form (Alt, Ctrl, Shift) cannot hold.
std::span<const Key> FallbackKeys();

// A stored code that no key can have (HotKeyCode=-1 and the like).
bool IsValidCode(qint32 code);

// The key as krl.ini's HotKeyRefused holds it: "HotKeyShift,HotKeyCode".
QString Record(platform::KeyModifiers shift, qint32 code);

// Why the key is not held, with its name (keyName, "" when it has none) or, for a key that is
// not valid, its stored code.
QString Reason(const QString& keyName, qint32 code, bool invalid);

// The first start's boxes: the offer of a free key (はい takes it), or, with none free, the offer
// of the options dialog's keyboard page.
QString OfferText(const QString& reason, const QString& freeKeyName);
QString KeyboardPageText(const QString& reason);

// After the options dialog: which key was refused and why, offering the keyboard page again.
QString AfterOptionsText(const QString& reason);

// The tray's tip while there is no hot key.
QString TrayTip(const QString& keyName, qint32 code, bool invalid);

} // namespace RefusedHotKey

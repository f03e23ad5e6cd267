#include "platform/x11/PortalTrigger.h"

#include "platform/x11/KeyMap.h"
#include "platform/x11/XConnection.h"

#include <xkbcommon/xkbcommon.h>

namespace platform {

QString PortalTrigger(KeyModifiers modifiers, int virtualKey) {
    const XKey key = XKeyFromVirtualKey(AppXConnection(), virtualKey);
    char name[64];
    if (key.keysym == 0 || xkb_keysym_get_name(key.keysym, name, sizeof name) <= 0)
        return {};
    QString trigger;
    if (modifiers.has(KeyModifiers::Ctrl))
        trigger += QStringLiteral("CTRL+");
    if (modifiers.has(KeyModifiers::Alt))
        trigger += QStringLiteral("ALT+");
    if (modifiers.has(KeyModifiers::Shift))
        trigger += QStringLiteral("SHIFT+");
    return trigger + QString::fromLatin1(name);
}

} // namespace platform

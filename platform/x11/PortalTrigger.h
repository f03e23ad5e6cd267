#pragma once

#include "platform/core/KeyModifiers.h"

#include <QString>

namespace platform {

// A stored key in the trigger syntax of the desktop's shortcuts ("CTRL+ALT+a", "ALT+space"):
// the modifiers, then the key's keysym name. "" for a code with no keysym.
QString PortalTrigger(KeyModifiers modifiers, int virtualKey);

} // namespace platform

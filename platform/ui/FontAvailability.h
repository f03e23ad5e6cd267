#pragma once

#include <QString>

namespace platform {

// True when the font system can honour a request for this family: a font of that family is
// installed (under any of its names, localised ones included), or the font configuration names
// a substitute for it that is installed. A family that would only fall through to the generic
// default font is not available.
bool FontFamilyAvailable(const QString& family);

} // namespace platform

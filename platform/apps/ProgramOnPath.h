#pragma once

#include <QString>

namespace platform {

// The executable regular file name names in a folder of PATH, as the launcher runs it (relative
// folders of PATH are skipped); "" when there is none or name holds a slash.
QString ProgramOnPath(const QString& name);

} // namespace platform

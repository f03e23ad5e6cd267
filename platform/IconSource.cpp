#include "platform/IconSource.h"

// Placeholder until the icon readers land.
namespace platform {
QImage GetShellIcon(const QString&) { return {}; }
QImage GetFileIcon(const QString&, int) { return {}; }
int GetFileIconCount(const QString&) { return 0; }
} // namespace platform

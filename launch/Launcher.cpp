#include "launch/Launcher.h"

// Placeholder until the launcher lands.
namespace launch {
QString ShellErrorText(int) { return {}; }
void ShowShellError(int) {}
int FileOpen(const QString&, const QString&, const QString&, int) { return 0; }
int FolderOpen(const QString&) { return 0; }
void OpenManual() {}
void OpenSupport() {}
} // namespace launch

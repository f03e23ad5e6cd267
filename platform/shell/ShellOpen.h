#pragma once

#include "platform/shell/ShowCommand.h"

#include <QString>

namespace platform {

// Results of ShellOpen keep the meaning of the Windows shell's: above 32 is success, a failure
// carries the code whose text the launcher shows.
enum ShellResult : int {
    kShellOtherFailure = 1, // a failure the table does not name
    kShellFileNotFound = 2,
    kShellPathNotFound = 3,
    kShellAccessDenied = 5,
    kShellOutOfMemory = 8,
    kShellBadFormat = 11,
    kShellSharingViolation = 26,
    kShellNoAssociation = 31,
    kShellOk = 42,
};

// "open" for file: a program (an executable file, or a name without "/" found on PATH) starts
// directly with parameters split into arguments, never through a shell, in directory; a folder,
// document or address goes to the desktop's default application for its type; a .desktop
// file starts what it describes. The show command maximises or minimises the first window the
// started program maps; Normal and unknown commands leave it alone.
int ShellOpen(const QString& file, const QString& parameters, const QString& directory,
              ShowCommand show);

// The system's own words for why the last ShellOpen of this thread failed ("" after a success
// or when the system gave none); a caller shows them where the code has no text of its own.
QString LastShellFailureText();
// Kept by the parts of ShellOpen that meet the failure.
void SetShellFailureText(const QString& text);

} // namespace platform

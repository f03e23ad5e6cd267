#pragma once

#include <QString>

namespace platform {

// The folder that holds the program file; the item file, the settings file, pictures,
// sounds and the manual are looked up there.
QString ProgramFolder();

// Program folder joined with a relative name ("krl.ini", "doc/index.html").
QString ProgramFile(const QString& name);

// Tests point the program at a folder of their own; an empty text restores the default.
void SetProgramFolderForTesting(const QString& folder);

} // namespace platform

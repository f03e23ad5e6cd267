#pragma once

#include <QString>

namespace platform {

// The folder that holds the program file; pictures, the default sounds, the manual and the
// desktop library are looked up there (krl.ini and items.xml: see settings/SettingsFolder.h).
QString ProgramFolder();

// Program folder joined with a relative name ("notfound.ico", "doc/index.html").
QString ProgramFile(const QString& name);

// Tests point the program at a folder of their own; an empty text restores the default.
void SetProgramFolderForTesting(const QString& folder);

} // namespace platform

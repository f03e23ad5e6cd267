#pragma once

#include "platform/shell/ShowCommand.h"

#include <QString>

namespace launch {

// The fixed text for a failed shell start; "" for a code outside the table.
QString ShellErrorText(int code);

// The text of the failure box: ShellErrorText(code), or for a code outside the table
// "起動できませんでした。" and the system's own message (LastShellFailureText), never empty.
QString ShellFailureText(int code);

// The failure box: ShellFailureText(code), title "ERROR", stop icon, OK.
void ShowShellError(int code);

// Starts path with parameters in dirPath with the show command; shows the failure box on a
// result of 32 or less. Returns the shell result.
int FileOpen(const QString& path, const QString& parameter, const QString& dirPath,
             platform::ShowCommand show);

// Opens a working folder in a normal window; failure box as above.
int FolderOpen(const QString& dirPath);

// The manual (program folder/doc/index.html) and the home page. The tray menu opens the manual
// in the program folder, the editors' Help buttons in its doc folder.
void OpenManual();
void OpenManualInDocFolder();
// The author's home page, or the manual where the build sets no home page.
void OpenSupport();

} // namespace launch

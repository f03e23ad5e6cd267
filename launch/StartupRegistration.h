#pragma once

#include <QString>

namespace launch {

// This desktop's Startup folder: the XDG autostart folder, $XDG_CONFIG_HOME/autostart
// (~/.config/autostart by default); "" when neither is known.
QString GetStartupFolder();

// What the entry starts: the installed command (<prefix>/bin/kurolo) when the program folder is
// an installed one, else the program file itself, so a portable folder starts its own copy.
QString StartupCommand(const QString& programFolder, const QString& programFileName);

// The desktop entry that starts programPath from programFolder at login.
QString StartupEntryText(const QString& programPath, const QString& programFolder);

// Quotes one argument of an Exec line (the quoting rule of desktop entries, then the escapes
// of a string value), e.g. /a b/"x" -> "/a b/\\"x\\"".
QString QuoteExecArgument(const QString& argument);

// The question before the entry is written into folder.
QString StartupQuestion(const QString& folder);

// "スタートアップに登録する...": asks, then writes Kurolo.desktop into the Startup folder
// (creating it when missing) so that this program starts at login. True when it was written.
bool RegisterStartup();

} // namespace launch

#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Splits a parameter text into arguments by the Windows command-line rules, so parameters
// written for Windows programs arrive as they were meant: spaces and tabs separate, double
// quotes group (a quote doubled inside a group is a literal quote and ends the group), 2n
// backslashes before a quote give n backslashes and the quote groups, 2n+1 give n backslashes
// and a literal quote; backslashes elsewhere and apostrophes are plain characters. Nothing is
// expanded or run: ; | & $() ` * ~ and the like arrive as they are. An unclosed group runs to
// the end of the text.
QStringList SplitArguments(const QString& text);

} // namespace platform

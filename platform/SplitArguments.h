#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Splits a parameter text into arguments the way a POSIX shell splits and unquotes words:
// blanks separate words, '...' is literal, "..." keeps blanks and takes \ only before \ " $ `
// and a line break, and a backslash outside quotes takes the next character literally.
// Nothing is expanded or run: ; | & $() ` * ~ and the like arrive as plain characters.
// An unclosed quote runs to the end of the text.
QStringList SplitArguments(const QString& text);

} // namespace platform

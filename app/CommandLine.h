#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. Read before the application object exists, so --help,
// --version and a wrong option need no display.
struct CommandLine {
    enum class Request { Run, Show, Help, Version, Error };
    Request request = Request::Run;
    // The text to print for Help, Version and Error (Error's goes to standard error).
    QString text;
};

// Parses the arguments (the program's name first).
CommandLine ParseCommandLine(const QStringList& arguments);

// Exit codes of the command line.
inline constexpr int kExitUsage = 2;

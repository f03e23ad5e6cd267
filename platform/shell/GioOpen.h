#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// Called with the process id of each program the desktop starts, before the call returns.
using LaunchedPid = std::function<void(qint64 pid)>;

// Opens a local folder or document with the desktop's default application for its MIME type.
// Returns a shell result code (see ShellOpen.h).
int OpenWithDefaultApplication(const QString& localPath, const QString& workingFolder,
                               const LaunchedPid& launched);

// Opens an address with the default handler of its scheme.
int OpenUri(const QString& uri, const QString& workingFolder, const LaunchedPid& launched);

// Starts the program a .desktop file describes, with the files named by arguments (relative
// ones taken from workingFolder). The entry's own Path, when it has one, is its working folder.
int LaunchDesktopFile(const QString& desktopFile, const QStringList& arguments,
                      const QString& workingFolder, const LaunchedPid& launched);

} // namespace platform

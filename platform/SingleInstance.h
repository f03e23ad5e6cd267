#pragma once

#include <QString>

namespace platform {

// Claims the one running copy for this user and program folder. False when another process
// holds the claim. The claim is a name in the abstract socket namespace, so it touches no file,
// needs no clean-up and ends with the process however it ends; programs started later do not
// inherit it. When the claim cannot be tried at all the answer is true: better two copies than
// none.
bool ClaimSingleInstance(const QString& programFolder);

// The folder of the running executable, known before any application object exists.
QString ExecutableFolder();

} // namespace platform

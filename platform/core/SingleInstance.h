#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

// Claims the one running copy for this user and program folder. False when another process
// holds the claim. The claim is a listening socket in the abstract namespace, so it touches no
// file, needs no clean-up and ends with the process however it ends; programs started later do
// not inherit it. When the claim cannot be tried at all the answer is true: better two copies
// than none. Requests that later starts send (SendToRunningInstance) wait in the socket's queue
// until ServeInstanceRequests takes them.
bool ClaimSingleInstance(const QString& programFolder);

// Hands one request line to the copy that holds the claim for the program folder. False when no
// copy listens there.
bool SendToRunningInstance(const QString& programFolder, const QByteArray& request);

// From the event loop on, each request that reaches this process's claim goes to the handler
// (one line, without its end), if it comes from a process of this user. Needs the application
// object; without a claim nothing arrives.
void ServeInstanceRequests(std::function<void(const QByteArray& request)> handler);

// The folder of the running executable, known before any application object exists.
QString ExecutableFolder();

} // namespace platform

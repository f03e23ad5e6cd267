#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

// How a start stands to the copy that may run already (InstanceEndpoint.h says where).
enum class InstanceClaim {
    Claimed,   // this process is the one: requests reach it
    Running,   // a copy of this user runs for this program folder
    OtherUser, // another user's process holds the fallback name: this one runs without a channel
    NoChannel, // the claim cannot be tried at all: this one runs without a channel
};

// Claims the one running copy for this user and program folder. The claim ends with the
// process however it ends; programs started later do not inherit it. Requests that later
// starts send wait in the socket's queue until ServeInstanceRequests takes them.
InstanceClaim ClaimInstance(const QString& programFolder);
// False only when a copy of this user holds the claim: better two copies than none.
bool ClaimSingleInstance(const QString& programFolder);

enum class InstanceSend {
    Sent,       // the line went to this user's running copy
    NoInstance, // none listens for the folder
    OtherUser,  // what answers is another user's: nothing was handed over
    TimedOut,   // the copy did not take it in time (its queue is full: it is not serving)
};

inline constexpr int kInstanceSendTimeoutMs = 2000;

// Hands one request line to this user's copy that holds the claim for the program folder.
InstanceSend SendRequest(const QString& programFolder, const QByteArray& request,
                         int timeoutMs = kInstanceSendTimeoutMs);
// True when it was Sent.
bool SendToRunningInstance(const QString& programFolder, const QByteArray& request);

// From the event loop on, each request that reaches this process's latest claim goes to the
// handler (one line, without its end), if it comes from a process of this user. A line longer
// than a request can be is dropped whole. Needs the application object; without a claim
// nothing arrives.
void ServeInstanceRequests(std::function<void(const QByteArray& request)> handler);

// The folder of the running executable, known before any application object exists.
QString ExecutableFolder();

} // namespace platform

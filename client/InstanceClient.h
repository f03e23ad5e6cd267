#pragma once

#include <cstddef>

namespace client {

// The places where the launcher that runs from programFolder takes requests, found the way the
// launcher makes them (platform/core/InstanceEndpoint.h): first the socket
// "$XDG_RUNTIME_DIR/kurolo/<hash>" in a folder only this user can enter, else the abstract
// socket "kurolo-<uid>-<hash>", where <hash> is the first 32 hex digits of the folder's
// SHA-256. programFolder is canonical, as the kernel gives an executable's folder.

// The abstract name (without its leading NUL). Returns its length, or 0 when it does not fit in
// size bytes.
size_t InstanceName(const char* programFolder, char* name, size_t size);
// The socket path in the private folder; 0 when there is no such folder or it does not fit.
size_t PrivateSocketPath(const char* programFolder, char* path, size_t size);

enum class SendResult {
    Sent,       // the line went out whole to this user's launcher
    NoInstance, // none listens for the folder
    OtherUser,  // another user's process answers: nothing was handed over
    TimedOut,   // the launcher did not take it within the time (it is not serving its channel)
};

inline constexpr int kSendTimeoutMs = 2000;

// Hands one request line to the launcher that runs from programFolder, waiting at most
// timeoutMs for it to be taken.
SendResult SendToInstance(const char* programFolder, const char* request,
                          int timeoutMs = kSendTimeoutMs);

} // namespace client

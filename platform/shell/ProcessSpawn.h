#pragma once

#include <QByteArray>
#include <QList>
#include <sys/types.h>

namespace platform {

struct SpawnResult {
    int error = 0; // errno of the failed start (from the exec itself), 0 when it started
    pid_t pid = -1;
};

// Starts program (an absolute path) with argv in workingFolder ("" keeps ours), in a session of
// its own, stdin from /dev/null, none of our other descriptors, default signal handling. Returns
// once the exec has succeeded or failed. The child is reaped when it ends (never a zombie).
SpawnResult SpawnDetached(const QByteArray& program, const QList<QByteArray>& argv,
                          const QByteArray& workingFolder);

// Reaps a child of ours when it ends, without blocking: a pidfd watched by the caller's event
// loop, or a waiting thread where there is no event loop or no pidfd.
void ReapWhenDone(pid_t pid);

} // namespace platform

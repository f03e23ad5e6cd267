/*
 * Finds a running launcher through a socket name derived from user and folder, and passes it one
 * line without waiting for a reply. Each failure comes back as false, so the caller can start the
 * program instead.
 */
#include "client/InstanceClient.h"

#include <glib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace client {

size_t InstanceName(const char* programFolder, char* name, size_t size) {
    gchar* hash = g_compute_checksum_for_string(G_CHECKSUM_SHA256, programFolder, -1);
    if (!hash)
        return 0;
    const int length =
        snprintf(name, size, "kurolo-%lu-%.32s", static_cast<unsigned long>(getuid()), hash);
    g_free(hash);
    // snprintf returns the length it needed, so a result of size or more means the name was cut
    // and would address another socket.
    return length > 0 && size_t(length) < size ? size_t(length) : 0;
}

bool SendToInstance(const char* programFolder, const char* request) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path[0] stays NUL: the abstract namespace.
    const size_t length = InstanceName(programFolder, addr.sun_path + 1, sizeof addr.sun_path - 1);
    if (length == 0)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Every counted byte belongs to an abstract name, so passing the full structure size would
    // name a different socket.
    const auto addrLength = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
    bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), addrLength) == 0;

    char line[256];
    const int lineLength = snprintf(line, sizeof line, "%s\n", request);
    sent = sent && lineLength > 0 && size_t(lineLength) < sizeof line;
    size_t done = 0;
    while (sent && done < size_t(lineLength)) {
        // A closed peer yields an error here instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, line + done, size_t(lineLength) - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        sent = n > 0;
        done += n > 0 ? size_t(n) : 0;
    }
    ::close(fd);
    return sent;
}

} // namespace client

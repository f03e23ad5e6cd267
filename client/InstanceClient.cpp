/*
 * Delivers one request line to a launcher running from a given folder, over a Unix stream socket.
 * The folder's hash goes into two candidate addresses, a path under the runtime directory and an
 * abstract name, and SendToInstance tries them in that order. Each connection is checked for the
 * peer's user before a byte is written, so a stranger's process gets nothing. The first address
 * where anything but "nobody" comes back decides the result.
 */
#include "client/InstanceClient.h"

#include <glib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace client {
namespace {

// The first 32 hex digits of the folder's SHA-256, into hash (33 bytes).
bool FolderHash(const char* programFolder, char (&hash)[33]) {
    gchar* full = g_compute_checksum_for_string(G_CHECKSUM_SHA256, programFolder, -1);
    if (!full)
        return false;
    // The full digest is 64 hex digits; the precision keeps 32, which with the NUL exactly fill
    // the 33 bytes.
    snprintf(hash, sizeof hash, "%.32s", full);
    g_free(full);
    return true;
}

enum class Reach { Mine, OtherUser, Nobody, TimedOut };

// Connects fd to addr and says who answers; connect(2) waits at most as long as SO_SNDTIMEO.
Reach Connect(int fd, const sockaddr_un& addr, socklen_t length) {
    int result;
    do
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length);
    while (result != 0 && errno == EINTR);
    // On a blocking Unix socket, EAGAIN means the listener's queue stayed full until the send
    // timeout ran out. Other errors, such as a missing path or a refused connection, count as
    // nobody there.
    if (result != 0)
        return errno == EAGAIN || errno == EINPROGRESS ? Reach::TimedOut : Reach::Nobody;
    ucred peer{};
    socklen_t peerLength = sizeof peer;
    // The kernel supplies these credentials, so the peer cannot choose them. If they cannot be
    // read, the peer is treated as another user.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength) != 0 ||
        peerLength != sizeof peer || peer.uid != ::getuid())
        return Reach::OtherUser;
    return Reach::Mine;
}

} // namespace

size_t InstanceName(const char* programFolder, char* name, size_t size) {
    char hash[33];
    if (!FolderHash(programFolder, hash))
        return 0;
    const int length =
        snprintf(name, size, "kurolo-%lu-%s", static_cast<unsigned long>(getuid()), hash);
    // snprintf returns the length it wanted to write, so a value of size or more means the name
    // was cut.
    return length > 0 && size_t(length) < size ? size_t(length) : 0;
}

size_t PrivateSocketPath(const char* programFolder, char* path, size_t size) {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/')
        return 0;
    char folder[4096];
    const int folderLength = snprintf(folder, sizeof folder, "%s/kurolo", runtime);
    if (folderLength <= 0 || size_t(folderLength) >= sizeof folder)
        return 0;
    // The launcher uses the folder only when no one else can enter it; neither does this.
    struct stat st {};
    // lstat does not follow a symbolic link, so a link in the folder's place fails the directory
    // test.
    if (::lstat(folder, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0)
        return 0;
    char hash[33];
    if (!FolderHash(programFolder, hash))
        return 0;
    const int length = snprintf(path, size, "%s/%s", folder, hash);
    return length > 0 && size_t(length) < size ? size_t(length) : 0;
}

SendResult SendToInstance(const char* programFolder, const char* request, int timeoutMs) {
    char line[256];
    // With the newline and the NUL, a request can have at most 254 characters; a longer one is
    // refused before any socket is opened.
    const int lineLength = snprintf(line, sizeof line, "%s\n", request);
    if (lineLength <= 0 || size_t(lineLength) >= sizeof line)
        return SendResult::NoInstance;

    sockaddr_un places[2]{};
    socklen_t lengths[2]{};
    int count = 0;
    places[count].sun_family = AF_UNIX;
    if (const size_t n =
            PrivateSocketPath(programFolder, places[count].sun_path, sizeof places[count].sun_path))
        lengths[count++] = socklen_t(offsetof(sockaddr_un, sun_path) + n + 1);
    places[count].sun_family = AF_UNIX;
    // sun_path[0] stays NUL: the abstract namespace.
    if (const size_t n = InstanceName(programFolder, places[count].sun_path + 1,
                                      sizeof places[count].sun_path - 1))
        lengths[count++] = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);

    // For example, 1500 ms becomes 1 s and 500000 µs.
    const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return SendResult::NoInstance;
        // Covers connect(2) (a full queue: the launcher is not serving) and send(2).
        (void)::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        switch (Connect(fd, places[i], lengths[i])) {
        case Reach::Nobody:
            ::close(fd);
            // Continues the for loop, not the switch: only this outcome moves on to the next
            // address.
            continue;
        case Reach::OtherUser:
            ::close(fd);
            return SendResult::OtherUser;
        case Reach::TimedOut:
            ::close(fd);
            return SendResult::TimedOut;
        case Reach::Mine:
            break;
        }
        SendResult result = SendResult::Sent;
        size_t done = 0;
        while (done < size_t(lineLength)) {
            // A stream socket may take only part of the line, so the loop resumes at done.
            // MSG_NOSIGNAL turns a closed peer into an EPIPE error, reported as NoInstance,
            // instead of a SIGPIPE that would end the process.
            const ssize_t n = ::send(fd, line + done, size_t(lineLength) - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                result = n < 0 && errno == EAGAIN ? SendResult::TimedOut : SendResult::NoInstance;
                break;
            }
            done += size_t(n);
        }
        ::close(fd);
        return result;
    }
    return SendResult::NoInstance;
}

} // namespace client

#pragma once

#include <QByteArray>
#include <QString>

#include <sys/socket.h>
#include <sys/un.h>

// Where the one running copy for a user and program folder takes requests. The client
// (client/InstanceClient.cpp, no Qt) finds the same places the same way.
//
// First choice: the socket "<hash>" in "$XDG_RUNTIME_DIR/kurolo/", a folder of mode 0700 that
// the user owns, so no one else can reach or take it; "<hash>.lock" beside it is the claim. The
// fallback, when there is no such folder: the abstract socket "kurolo-<uid>-<hash>", which any
// local user could bind first, so whoever answers there is asked who they are (SO_PEERCRED).
// <hash> is the first 32 hex digits of the SHA-256 of the folder's name in UTF-8.
namespace platform::instance {

struct Address {
    sockaddr_un addr{};
    socklen_t length = 0;
    bool valid() const { return length > 0; }
};

QByteArray FolderHash(const QString& programFolder);

// "$XDG_RUNTIME_DIR/kurolo", made 0700 when missing; "" when there is no runtime folder or the
// folder is not one only this user can reach (another owner, open to others, a link).
QString PrivateFolder();

// The socket in the private folder; invalid without one (or when the name is too long).
Address FolderSocket(const QString& programFolder);
QString FolderSocketPath(const QString& programFolder);
QString LockPath(const QString& programFolder);
// The abstract fallback.
Address AbstractSocket(const QString& programFolder);
QByteArray AbstractName(const QString& programFolder);

// The user on the other end of a connected socket; false when it cannot be told.
bool PeerUser(int fd, uid_t* uid);

} // namespace platform::instance

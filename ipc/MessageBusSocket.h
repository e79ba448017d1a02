// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the window-message bus's sockets live and who is at the other end of one.

#include <QString>

#include <cstdint>
#include <optional>
#include <sys/types.h>

namespace ipc::bussocket {

// Makes `folder` (mode 0700) when it is missing; an existing one must be a real folder
// (not a link) owned by this user, and is made private again when it is not. False when
// the folder cannot be used; `problem` then says why (naming the owner of a folder of
// another user).
bool preparePrivateFolder(const QString& folder, QString* problem = nullptr);

// "user NAME (UID)", or "user UID" when the name is not known.
QString userName(uid_t uid);

// The socket of `title` in the bus folder: a hash of the title, since socket paths are
// short and titles are not.
QString socketPath(const QString& title);

enum class Probe { Absent, NotSocket, Stale, Live };
// What is at `path`: nothing, something that is not a socket, a socket nobody listens
// on (left by a program that ended without removing it), or a live server.
Probe probeSocket(const QString& path);

// The other end of the connected socket `descriptor` has closed it (or it failed), even
// when the event loop has not yet noticed.
bool peerHungUp(qintptr descriptor);

struct Credentials {
    uid_t uid = 0;
    std::int64_t pid = 0;
};
// The user and process at the other end of a connected local socket.
std::optional<Credentials> peerCredentials(qintptr descriptor);

}  // namespace ipc::bussocket

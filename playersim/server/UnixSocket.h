// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Listening Unix stream sockets for the player's device and control paths: only the
// owner may reach them, and only peers of the same user are served.

#include "platform/UniqueFd.h"

#include <string>

namespace playersim {

// Creates the socket's folder (private, mode 0700) when it is missing, removes a stale
// socket file that nobody answers on, and listens at `path` (mode 0600). No socket, and
// `error` set, when the path is in use by a live server or cannot be bound.
platform::UniqueFd listenAt(const std::string& path, std::string* error);

// The peer of a connection, accepted or made, runs as this process's user; `peerUid`
// (when given) receives its user id.
bool peerIsOurUser(int fd, unsigned* peerUid);

}  // namespace playersim

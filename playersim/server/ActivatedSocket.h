// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The device socket handed to playersim by socket activation (a systemd socket unit, or
// systemd-socket-activate): LISTEN_PID names this process and LISTEN_FDS counts the
// sockets from descriptor 3. The protocol is read here by hand: it is two variables and a
// descriptor number, not worth a library the package would then depend on.

#include "platform/UniqueFd.h"

#include <optional>
#include <string>

namespace playersim {

struct ActivatedSocket {
    platform::UniqueFd fd;  // a listening Unix stream socket
    std::string path;       // where it listens
};

// Nothing when no socket was handed to this process (then playersim listens itself). A
// handed socket that is not one listening Unix stream socket with a path is an error: the
// unit is set up wrongly, and serving elsewhere would leave its clients waiting. The
// variables are removed, so a process started from here inherits no socket.
std::optional<ActivatedSocket> takeActivatedSocket(std::string* error);

}  // namespace playersim

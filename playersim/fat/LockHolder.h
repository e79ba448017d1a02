// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which process holds the open-file-description lock on a file. fcntl reports such
// locks with no process (l_pid -1), so the answer comes from /proc: each process's
// fdinfo lists the locks held through that descriptor.

#include <optional>
#include <sys/types.h>

namespace playersim {

// A process holding an OFD lock on the file open at `fd`; nullopt when none can be seen
// (processes of other users may hide their fdinfo).
std::optional<pid_t> ofdLockHolder(int fd);

}  // namespace playersim

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The directory listing of the selected memory: asks the player for its directory
// records and capacity, rebuilds the player file table and the player file list, and
// writes the capacity into status panes 4 to 6.

#include "playerfiles/PlayerFrame.h"

#include <array>
#include <cstdint>
#include <string>

namespace playerfiles {

// 1 after a complete listing of at least one record, 0 otherwise (an empty memory too).
// frame.listing says how it ended: completed (an empty memory too) or failed. Shows no
// message; the device is closed on return, and the poll is armed on every path but the
// successful one.
[[nodiscard]] int B_RefreshRoot(PlayerFrame& frame);

// The three capacity texts of panes 4, 5 and 6 ("Total : %5.1fMB", "Used : %5.1fMB",
// "Avail : %5.1fMB") from the reported total and free bytes. Total is the nominal size
// of the reported total; used is that nominal size minus the free bytes.
std::array<std::string, 3> capacityTexts(std::uint32_t reportedTotal, std::uint32_t available);

}  // namespace playerfiles

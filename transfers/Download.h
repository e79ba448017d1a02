// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The download: copies the PC files selected in the PC file list into the selected memory
// of the player, with the progress dialog, the pre-check (names already on the player, WMA
// bit rates, empty files, free space), one Write file command and data phase per file, and
// a new listing at the end.

#include "playerfiles/PlayerFrame.h"

#include <string>

namespace transfers {

// 1 when it ran to its end (completed, nothing to do, or cancelled), 0 after a failure.
// frame.report says which, and what became of each file. The text argument is not used
// (the callers pass "ALL").
[[nodiscard]] int B_Download(playerfiles::PlayerFrame& frame, const std::string& unused);

}  // namespace transfers

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Formatting the selected memory: the player's firmware formats it on the Format
// request; the program completes the request with Finish and waits a time that grows
// with the size of the memory.

#include "playerfiles/PlayerFrame.h"

#include <cstdint>

namespace playerfiles {

// Formats the memory the link's f_internal names. 1 on success, 0 on failure (reported
// with "Format fail!"). frame.report says how it ended.
[[nodiscard]] int B_Format(PlayerFrame& frame);

// The Format command: checks the device, asks before anything is sent, keeps the memory
// chosen when it was pressed through the question and the operation, and lists it after.
// frame.report is the format's: cancelled when the question was answered No.
void OnFormat(PlayerFrame& frame);

// The wait after the Finish of a format, messages handled meanwhile: 1000 ms for the
// card, else by the nominal size of the memory's last reported total.
[[nodiscard]] std::uint32_t formatWaitMs(int internalSelected, std::uint32_t reportedTotal);

}  // namespace playerfiles

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Deleting the selected player files from the selected memory: one Erase request per
// file, each followed by a wait that lets the player finish the erase.

#include "playerfiles/PlayerFrame.h"

#include <cstdint>

namespace playerfiles {

// Erases the files of the selected rows of the player file list, in ascending order.
// 1 when every one was erased, 0 on the first failure (reported with "Delete fail!";
// files erased before it stay erased). frame.report says how it ended and what became of
// each file.
[[nodiscard]] int B_Delete(PlayerFrame& frame);

// The Delete command: refuses an empty selection without contacting the player, else
// deletes, lists the memory again whatever the result and reports completion. frame.report
// is the delete's (a refused selection is a failure).
void OnDelete(PlayerFrame& frame);

// The wait after an erase's Finish: 200 ms for each started MiB of the file.
std::uint32_t eraseWaitMs(std::uint32_t fileSize);

}  // namespace playerfiles

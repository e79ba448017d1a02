// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The upload: copies the player files selected in the player file list into the PC folder,
// one Read file exchange per file, with the progress dialog, the overwrite question, and a
// refilled PC list and two new listings at the end.
//
// A player name that cannot name a file inside the folder is refused for that file. Data go
// to a temporary file beside the target, renamed over it only when the whole file has
// arrived; a target that cannot be written still has the player's data read to the end of
// its cluster and is reported as failed.

#include "playerfiles/PlayerFrame.h"

namespace transfers {

// 1 after the end of the upload with no file failed, 0 after a failure exit or when a file
// could not be written. frame.report says how it ended, and what became of each file.
[[nodiscard]] int B_Upload(playerfiles::PlayerFrame& frame);

}  // namespace transfers

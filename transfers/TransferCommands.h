// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The DownLoad and UpLoad commands and the drop of PC rows on the player list: the checks
// that belong to the command, the lock of the command bar around the operation, and the
// link poll armed again at the end. Each returns the operation's result, or 0 when a check
// refused to start it.

#include "playerfiles/PlayerFrame.h"

namespace transfers {

// The DownLoad button: device and identify check (szMsgDisconnect), PC selection check
// (szMsgDownloadSelect), lock, B_Download("ALL"), CancelCheck cleared, unlock.
[[nodiscard]] int OnDownload(playerfiles::PlayerFrame& frame);

// PC rows dropped on the player file list: lock, B_Download("ALL"), CancelCheck cleared,
// unlock; no checks of its own.
[[nodiscard]] int DownloadByDrop(playerfiles::PlayerFrame& frame);

// The UpLoad button (and player rows dropped on the PC list): lock, B_Upload, unlock,
// CancelCheck cleared; B_Upload makes the device and selection checks.
[[nodiscard]] int OnUpload(playerfiles::PlayerFrame& frame);

}  // namespace transfers

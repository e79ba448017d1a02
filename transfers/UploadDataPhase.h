// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data of one uploaded file after the Read file reply: whole clusters in 4096-byte
// reads, the tail sectors in 64-byte reads (only the bytes within the file size are kept),
// then the rest of the last cluster read and dropped. `CancelCheck` is looked at, and
// messages pumped, before each 4096-byte read only.

#include "playerfiles/PlayerFrame.h"
#include "transfers/ClusterReply.h"
#include "transfers/DownloadDataPhase.h"
#include "transfers/TransferProgress.h"
#include "transfers/UploadTarget.h"

namespace transfers {

// Done: the file's bytes went to `target` (when it is open) and were committed there, and the
// cluster was drained. Cancelled: `target` was abandoned before a whole-cluster read.
// Failed: a read failed.
PhaseResult receiveFileData(playerfiles::PlayerFrame& frame, TransferProgress& progress, const ReadFileReply& reply,
                            UploadTarget& target);

}  // namespace transfers

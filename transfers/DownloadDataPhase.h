// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data of one downloaded file, after the Write file command and B_OutCmd, in the form
// of the selected memory, and the zero fill of its last cluster.
//
// Internal memory: whole clusters in 4096-byte writes, then the tail sectors as 8 writes of
// 64 bytes each (a last partial sector zero-padded). External card: 32768-byte units of 32
// writes of two 576-byte sector records (512 data bytes, the CRC high byte first, 62 zeros),
// then the tail's records and 512-byte zero pads up to 64 sectors, then a 1000 ms wait.
// `CancelCheck` is looked at before each whole block or unit; messages are pumped before
// each block, unit, pair and tail sector. The file's bytes come from `data` as each block
// or unit goes out.

#include "playerfiles/PlayerFrame.h"
#include "transfers/DownloadStream.h"
#include "transfers/TransferProgress.h"

#include <cstdint>

namespace transfers {

// ShortReply: a data reply of the player carried fewer of the file's bytes than asked, so
// the file cannot be complete (its missing bytes are never taken as zeros). SourceEnded:
// the PC file ended before its announced size (it shrank while it was sent).
enum class PhaseResult { Done, Cancelled, Failed, ShortReply, SourceEnded };

// `sectorsLeft` starts at the sectors per cluster and drops with every tail sector (and,
// on the card, every zero pad).
// `size` bytes of `data` (the size the Write file command announced).
PhaseResult sendInternalData(playerfiles::PlayerFrame& frame, TransferProgress& progress, DownloadStream& data,
                             std::uint64_t size, std::uint32_t clusterSize, int& sectorsLeft);
PhaseResult sendExternalData(playerfiles::PlayerFrame& frame, TransferProgress& progress, DownloadStream& data,
                             std::uint64_t size, int& sectorsLeft);

// `sectorsLeft` x 8 writes of 64 zero bytes (none when it is 0 or below).
bool sendZeroFill(playerlink::PlayerLink& link, int sectorsLeft);

// One 576-byte card sector record of 512 data bytes.
void buildSectorRecord(const std::uint8_t* sector512, std::uint8_t* record576);

}  // namespace transfers

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's replies that set a transfer's cluster size: the Write file reply (exponent
// in byte 9) and the Read file reply (n in byte 2, size at n - 3 to n, exponent at n + 1).
// A cluster is 2^k x 512 bytes. Whole clusters move in 4096-byte blocks, so only clusters of
// 4 KiB to 64 KiB (k = 3 to 7) can be moved without losing bytes; other replies are refused.

#include "link/PacketLayout.h"

#include <cstdint>
#include <optional>

namespace transfers {

using playerlink::data::SectorBytes;

std::optional<std::uint32_t> clusterSizeOf(unsigned exponent);

struct ReadFileReply {
    std::uint32_t size = 0;
    std::uint32_t clusterSize = 0;
};

// Empty when n lies outside 3..62 or the exponent gives no usable cluster.
std::optional<ReadFileReply> parseReadFileReply(const unsigned char* reply64);

}  // namespace transfers

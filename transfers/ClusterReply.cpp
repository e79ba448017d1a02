// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/ClusterReply.h"

#include "link/PacketLayout.h"
#include "platform/ByteOrder.h"

namespace transfers {

// Exponent 3 gives 512 << 3 = 4096 and exponent 7 gives 65536.
std::optional<std::uint32_t> clusterSizeOf(unsigned exponent) {
    if (exponent < 3 || exponent > 7)
        return std::nullopt;
    return SectorBytes << exponent;
}

std::optional<ReadFileReply> parseReadFileReply(const unsigned char* reply) {
    namespace replies = playerlink::replies;
    const std::size_t n = reply[replies::ReadLengthAt];
    // Checked before n serves as an index: at the maximum of 62 the exponent is read from byte 63,
    // the last of the 64-byte reply.
    if (n < replies::ReadLengthMin || n > replies::ReadLengthMax)
        return std::nullopt;
    const std::optional<std::uint32_t> cluster = clusterSizeOf(reply[replies::readExponentAt(n)]);
    if (!cluster)
        return std::nullopt;
    ReadFileReply parsed;
    // The most significant byte comes first: 00 00 0B B8 is 3000.
    parsed.size = platform::loadBigEndian32(reply + replies::readSizeAt(n));
    parsed.clusterSize = *cluster;
    return parsed;
}

}  // namespace transfers

#include "transfers/ClusterReply.h"

namespace transfers {

std::optional<std::uint32_t> clusterSizeOf(unsigned exponent) {
    if (exponent < 3 || exponent > 7)
        return std::nullopt;
    return SectorBytes << exponent;
}

std::optional<ReadFileReply> parseReadFileReply(const unsigned char* reply) {
    const unsigned n = reply[2];
    if (n < 3 || n > 62)
        return std::nullopt;
    const std::optional<std::uint32_t> cluster = clusterSizeOf(reply[n + 1]);
    if (!cluster)
        return std::nullopt;
    ReadFileReply parsed;
    parsed.size = static_cast<std::uint32_t>(reply[n - 3]) << 24 | static_cast<std::uint32_t>(reply[n - 2]) << 16 |
                  static_cast<std::uint32_t>(reply[n - 1]) << 8 | reply[n];
    parsed.clusterSize = *cluster;
    return parsed;
}

}  // namespace transfers

// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/firmware/MemoryLimits.h"

namespace playersim {

// Two stateless range checks answer nullopt for a size the player can use, or a sentence giving
// the allowed range, worded so that a caller can put the refused value in front.
std::optional<std::string> clusterSizeProblem(std::uint64_t bytes) {
    // A power of two shares no bit with its predecessor: 4096 & 4095 is 0, but 6144 & 6143 is
    // 4096. Zero would pass too, so it is excluded first.
    const bool powerOfTwo = bytes != 0 && (bytes & (bytes - 1)) == 0;
    if (powerOfTwo && bytes >= MinClusterBytes && bytes <= MaxClusterBytes)
        return std::nullopt;
    return "a cluster is a power of two from " + std::to_string(MinClusterBytes / 1024) + "K to " +
           std::to_string(MaxClusterBytes / 1024) + "K bytes (the program moves whole clusters in " +
           std::to_string(MinClusterBytes) + "-byte blocks)";
}

std::optional<std::string> imageSizeProblem(std::uint64_t bytes) {
    if (bytes <= MaxImageBytes)
        return std::nullopt;
    return "a memory is at most " + std::to_string(MaxImageBytes) +
           " bytes (the program reads its total and free bytes as 32-bit numbers)";
}

}  // namespace playersim

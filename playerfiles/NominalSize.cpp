#include "playerfiles/PlayerFileTable.h"

namespace playerfiles {

std::uint32_t nominalSize(std::uint32_t total) {
    constexpr std::uint32_t MiB = 1048576;
    if (total > 200000000u)
        return 256 * MiB;
    if (total > 100000000u)
        return 128 * MiB;
    if (total > 85000000u)
        return 96 * MiB;
    if (total > 50000000u)
        return 64 * MiB;
    if (total > 25000000u)
        return 32 * MiB;
    return 16 * MiB;
}

}  // namespace playerfiles

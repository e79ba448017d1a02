// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/fat/FatGeometry.h"

#include <algorithm>

namespace playersim {
namespace {

constexpr std::uint32_t kFat12Limit = 4085;        // fewer clusters than this: FAT12
constexpr std::uint32_t kFat16Limit = 65525;       // fewer than this: FAT16
constexpr std::uint32_t kFat32Limit = 0x0FFFFFF5;  // cluster numbers must stay below the markers
constexpr std::uint32_t kFixedRootEntries = 512;
constexpr std::uint32_t kFat32ReservedSectors = 32;

std::uint32_t lowerLimit(unsigned bits) { return bits == 12 ? 1 : bits == 16 ? kFat12Limit : kFat16Limit; }
std::uint32_t upperLimit(unsigned bits) { return bits == 12 ? kFat12Limit : bits == 16 ? kFat16Limit : kFat32Limit; }

FatGeometry baseLayout(unsigned bits, std::uint32_t totalSectors, std::uint32_t sectorsPerCluster) {
    FatGeometry g;
    g.fatBits = bits;
    g.totalSectors = totalSectors;
    g.sectorsPerCluster = sectorsPerCluster;
    g.fatCount = 2;
    if (bits == 32) {
        g.reservedSectors = kFat32ReservedSectors;
        g.rootCluster = 2;
        g.fsInfoSector = 1;
        g.backupBootSector = 6;
    } else {
        g.reservedSectors = 1;
        g.rootEntries = kFixedRootEntries;
    }
    return g;
}

// Cluster count left for FATs of `fatSectors` each; 0 when nothing is left.
std::uint32_t clustersWith(FatGeometry& g, std::uint32_t fatSectors) {
    g.fatSectors = fatSectors;
    std::uint64_t overhead = g.firstDataSector();
    if (overhead >= g.totalSectors)
        return 0;
    return static_cast<std::uint32_t>((g.totalSectors - overhead) / g.sectorsPerCluster);
}

std::uint32_t sectorsNeeded(const FatGeometry& g, std::uint32_t clusters) {
    return static_cast<std::uint32_t>((fatBytesFor(g.fatBits, std::uint64_t{clusters} + 2) + kSectorBytes - 1) /
                                      kSectorBytes);
}

// The smallest FAT that covers every cluster it leaves room for. A bigger FAT leaves
// fewer clusters, so "covers" holds from some size on: search for that size.
std::uint32_t fitFat(FatGeometry& g) {
    std::uint32_t low = 1, high = std::max(1u, sectorsNeeded(g, clustersWith(g, 1)));
    while (low < high) {
        std::uint32_t mid = low + (high - low) / 2;
        if (sectorsNeeded(g, clustersWith(g, mid)) <= mid)
            high = mid;
        else
            low = mid + 1;
    }
    return clustersWith(g, low);
}

}  // namespace

unsigned fatBitsForClusters(std::uint32_t clusterCount) {
    if (clusterCount < kFat12Limit)
        return 12;
    if (clusterCount < kFat16Limit)
        return 16;
    return 32;
}

std::uint64_t fatBytesFor(unsigned bits, std::uint64_t entries) {
    if (bits == 12)
        return (entries * 3 + 1) / 2;
    return entries * (bits / 8);
}

std::optional<FatGeometry> planGeometry(std::uint64_t sizeBytes, std::uint32_t clusterBytes, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<FatGeometry> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (clusterBytes < 512 || clusterBytes > 65536 || (clusterBytes & (clusterBytes - 1)) != 0)
        return refuse("cluster size must be a power of two from 512 to 65536 bytes");
    std::uint64_t sectors = sizeBytes / kSectorBytes;
    if (sectors > 0xFFFFFFFFull)
        return refuse("volume too large for FAT");
    auto totalSectors = static_cast<std::uint32_t>(sectors);
    std::uint32_t sectorsPerCluster = clusterBytes / kSectorBytes;

    std::optional<FatGeometry> previous;
    for (unsigned bits : {12u, 16u, 32u}) {
        FatGeometry g = baseLayout(bits, totalSectors, sectorsPerCluster);
        std::uint32_t clusters = fitFat(g);
        if (clusters >= upperLimit(bits)) {
            previous = g;
            continue;
        }
        if (clusters >= lowerLimit(bits)) {
            g.clusterCount = clusters;
            return g;
        }
        if (!previous)
            break;
        // The wider FAT leaves too few clusters for its own type while the narrower one
        // left too many: keep the narrower type and grow its FAT until the count fits.
        FatGeometry p = *previous;
        std::uint32_t fatSectors = p.fatSectors;
        std::uint32_t pc = clustersWith(p, fatSectors);
        while (pc >= upperLimit(p.fatBits))
            pc = clustersWith(p, ++fatSectors);
        if (pc < lowerLimit(p.fatBits))
            break;
        p.clusterCount = pc;
        return p;
    }
    if (previous && previous->fatBits == 32)
        return refuse("too many clusters for FAT32: use bigger clusters");
    return refuse("volume too small for a FAT file system with this cluster size");
}

}  // namespace playersim

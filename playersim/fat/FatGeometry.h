// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where everything lies on a FAT volume: reserved sectors, the FATs, the fixed root
// directory (FAT12/16) and the data clusters, and the FAT type those imply.

#include <cstdint>
#include <optional>
#include <string>

namespace playersim {

inline constexpr std::uint32_t kSectorBytes = 512;

struct FatGeometry {
    unsigned fatBits = 0;  // 12, 16 or 32, as the cluster count decides
    std::uint32_t totalSectors = 0;
    std::uint32_t sectorsPerCluster = 0;
    std::uint32_t reservedSectors = 0;
    std::uint32_t fatCount = 0;
    std::uint32_t fatSectors = 0;        // per FAT
    std::uint32_t rootEntries = 0;       // fixed root directory; 0 on FAT32
    std::uint32_t rootCluster = 0;       // FAT32: first cluster of the root directory
    std::uint32_t fsInfoSector = 0;      // FAT32: free-count sector; 0 when absent
    std::uint32_t backupBootSector = 0;  // FAT32: copy of the boot sector; 0 when absent
    std::uint32_t clusterCount = 0;      // data clusters, numbered 2 .. clusterCount + 1

    std::uint32_t clusterBytes() const { return sectorsPerCluster * kSectorBytes; }
    std::uint32_t rootDirSectors() const { return rootEntries * 32 / kSectorBytes; }
    std::uint64_t fatOffset(std::uint32_t copy) const {
        return (std::uint64_t{reservedSectors} + std::uint64_t{copy} * fatSectors) * kSectorBytes;
    }
    std::uint64_t rootDirOffset() const { return fatOffset(fatCount); }
    std::uint64_t firstDataSector() const {
        return std::uint64_t{reservedSectors} + std::uint64_t{fatCount} * fatSectors + rootDirSectors();
    }
    std::uint64_t clusterOffset(std::uint32_t cluster) const {
        return (firstDataSector() + std::uint64_t{cluster - 2} * sectorsPerCluster) * kSectorBytes;
    }
    std::uint64_t volumeBytes() const { return std::uint64_t{totalSectors} * kSectorBytes; }
};

// The FAT type every FAT reader derives from the number of data clusters.
unsigned fatBitsForClusters(std::uint32_t clusterCount);

// Bytes a FAT of `bits`-bit entries needs for `entries` entries.
std::uint64_t fatBytesFor(unsigned bits, std::uint64_t entries);

// Lays out a fresh volume of `sizeBytes` (rounded down to whole sectors) with clusters of
// `clusterBytes` (a power of two, 512 .. 65536). The type follows the resulting cluster
// count; where a bigger FAT would push the count below its type's range, the smaller type
// is kept with a FAT padded until its count fits.
std::optional<FatGeometry> planGeometry(std::uint64_t sizeBytes, std::uint32_t clusterBytes, std::string* error);

}  // namespace playersim

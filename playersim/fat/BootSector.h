// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The boot sector with its BIOS parameter block, and the FAT32 free-count sector.

#include "playersim/fat/FatGeometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace playersim {

using Sector = std::array<std::uint8_t, kSectorBytes>;

inline constexpr std::uint8_t kMediaByte = 0xF8;

Sector encodeBootSector(const FatGeometry& geometry, std::uint32_t volumeId);

// Reads the layout back from a boot sector; refuses (with a reason) anything that is not a
// consistent FAT volume with 512-byte sectors that fits in `imageBytes`.
std::optional<FatGeometry> parseBootSector(const Sector& sector, std::uint64_t imageBytes, std::string* error);

// FAT32 free-count sector; `nextFree` is a hint where to look for a free cluster.
Sector encodeFsInfo(std::uint32_t freeClusters, std::uint32_t nextFree);
bool isFsInfo(const Sector& sector);
// The free count of a sector that holds none.
inline constexpr std::uint32_t kUnknownFreeCount = 0xFFFFFFFF;
std::uint32_t fsInfoFreeCount(const Sector& sector);

}  // namespace playersim

#pragma once
// The 32-byte long-name slot of a FAT directory, as the player's directory records and
// the Write file command carry it: 13 UTF-16 units, low byte first, five at byte 1, six
// at byte 14 and two at byte 28.

#include <array>
#include <cstddef>

namespace playerlink {

constexpr std::size_t LongNameSlotBytes = 32;
constexpr std::size_t UnitsPerLongNameSlot = 13;
constexpr std::array<std::size_t, UnitsPerLongNameSlot> LongNameUnitOffsets = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};

}  // namespace playerlink

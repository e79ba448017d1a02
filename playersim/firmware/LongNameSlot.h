#pragma once
// The 32-byte long-name slot layout shared by the Write file command's long-name entries
// and the directory records: 13 UTF-16 units spread over three runs of the slot.

#include <array>
#include <cstddef>
#include <cstdint>

namespace playersim {

constexpr std::size_t LongNameSlotSize = 32;
constexpr std::size_t UnitsPerSlot = 13;
constexpr std::uint8_t LongNameAttribute = 0x0F;
constexpr std::uint8_t LastSlotFlag = 0x40;

// Byte offset in the slot of unit j (0 .. 12).
constexpr std::array<std::size_t, UnitsPerSlot> SlotUnitOffsets = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};

inline std::uint16_t slotUnit(const std::uint8_t* slot, std::size_t j) {
    const std::size_t at = SlotUnitOffsets[j];
    return static_cast<std::uint16_t>(slot[at] | slot[at + 1] << 8);
}

inline void setSlotUnit(std::uint8_t* slot, std::size_t j, std::uint16_t unit) {
    const std::size_t at = SlotUnitOffsets[j];
    slot[at] = static_cast<std::uint8_t>(unit & 0xFF);
    slot[at + 1] = static_cast<std::uint8_t>(unit >> 8);
}

// The checksum long-name entries carry of their 11-byte short name: rotate right by one
// bit, then add the next byte.
inline std::uint8_t shortNameChecksum(const std::uint8_t* name11) {
    std::uint8_t sum = 0;
    for (int i = 0; i < 11; ++i)
        sum = static_cast<std::uint8_t>(((sum & 1) ? 0x80 : 0) + (sum >> 1) + name11[i]);
    return sum;
}

}  // namespace playersim

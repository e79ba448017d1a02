// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 32-byte long-name slot of a FAT directory, as the player's directory records and
// the Write file command carry it: a sequence byte, 13 UTF-16 units low byte first (five
// at byte 1, six at byte 14 and two at byte 28), the long-name attribute and the checksum
// of the short name the slot belongs to.

#include "platform/ByteOrder.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace playerlink {

constexpr std::size_t LongNameSlotBytes = 32;
constexpr std::size_t UnitsPerLongNameSlot = 13;
constexpr std::array<std::size_t, UnitsPerLongNameSlot> LongNameUnitOffsets = {1,  3,  5,  7,  9,  14, 16,
                                                                               18, 20, 22, 24, 28, 30};

// The slot's other fields.
constexpr std::size_t SlotSequenceAt = 0;  // 1, 2, ...; the last slot also has LastSlotFlag
constexpr std::size_t SlotAttributeAt = 11;
constexpr std::size_t SlotTypeAt = 12;
constexpr std::size_t SlotChecksumAt = 13;
constexpr std::size_t SlotClusterAt = 26;  // 16 bits, always 0
constexpr std::uint8_t LongNameAttribute = 0x0F;
constexpr std::uint8_t LastSlotFlag = 0x40;
constexpr std::size_t ShortNameBytes = 11;

// Unit j (0 .. 12) of a slot.
constexpr std::uint16_t slotUnit(const std::uint8_t* slot, std::size_t j) {
    return platform::loadLittleEndian16(slot + LongNameUnitOffsets[j]);
}

constexpr void setSlotUnit(std::uint8_t* slot, std::size_t j, std::uint16_t unit) {
    platform::storeLittleEndian16(slot + LongNameUnitOffsets[j], unit);
}

// The fields of slot number `sequence` (1, 2, ...) other than its units; `last` marks
// the slot that holds the end of the name.
constexpr void writeSlotHeader(std::uint8_t* slot, std::size_t sequence, bool last, std::uint8_t checksum) {
    slot[SlotSequenceAt] = static_cast<std::uint8_t>(sequence | (last ? LastSlotFlag : 0));
    slot[SlotAttributeAt] = LongNameAttribute;
    slot[SlotTypeAt] = 0;
    slot[SlotChecksumAt] = checksum;
    platform::storeLittleEndian16(slot + SlotClusterAt, 0);
}

// The checksum long-name slots carry of their 11-byte short name: rotate right by one
// bit, then add the next byte.
constexpr std::uint8_t shortNameChecksum(const std::uint8_t* shortName11) {
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < ShortNameBytes; ++i)
        sum = static_cast<std::uint8_t>(((sum & 1) << 7) + (sum >> 1) + shortName11[i]);
    return sum;
}

}  // namespace playerlink

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 640-byte record the player gives per file after a Directory request: the file's
// 32-byte short entry as stored (size at 28, little-endian), then 19 long-name slots in
// reading order (slot 0 holds units 0 to 12). A name that does not fill its last slot
// ends with one 0x0000 unit; every unit after the name is 0xFFFF. A file without a long
// name has a zero sequence byte in slot 0.

#include "link/LongNameSlot.h"
#include "link/PacketLayout.h"
#include "playersim/fat/FatVolume.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace playersim {

constexpr std::size_t DirectoryRecordSize = playerlink::dirrecord::Size;
constexpr std::size_t RecordSlots = playerlink::dirrecord::Slots;
// Longest long name a record can carry; the player stores no longer one.
constexpr std::size_t MaxRecordNameUnits = RecordSlots * playerlink::UnitsPerLongNameSlot;

using DirectoryRecord = std::array<std::uint8_t, DirectoryRecordSize>;

DirectoryRecord buildDirectoryRecord(const FatFileInfo& file);

}  // namespace playersim

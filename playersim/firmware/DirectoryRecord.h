#pragma once
// The 640-byte record the player gives per file after a Directory request: the file's
// 32-byte short entry as stored (size at 28, little-endian), then 19 long-name slots in
// reading order (slot 0 holds units 0 to 12). A name that does not fill its last slot
// ends with one 0x0000 unit; every unit after the name is 0xFFFF. A file without a long
// name has a zero sequence byte in slot 0.

#include "playersim/fat/FatVolume.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace playersim {

constexpr std::size_t DirectoryRecordSize = 640;
constexpr std::size_t RecordSlots = 19;
// Longest long name a record can carry; the player stores no longer one.
constexpr std::size_t MaxRecordNameUnits = RecordSlots * 13;

using DirectoryRecord = std::array<std::uint8_t, DirectoryRecordSize>;

DirectoryRecord buildDirectoryRecord(const FatFileInfo& file);

}  // namespace playersim

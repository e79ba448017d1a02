// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Faults the player can be made to show on demand, to exercise the program's failure
// paths: a damaged reply to the next command of a fitting kind.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace playersim {

enum class CorruptionKind {
    DirectoryCount,   // "wrong-v": the next Directory reply announces V + 32 (one record
                      //   more than is delivered), or the value given
    ClusterExponent,  // "cluster-exponent": the next Read file or Write file reply gives the
                      //   cluster exponent 0, or the value given; the data phase follows it
    ReadLengthByte,   // "read-n": the next Read file reply has byte 2 = 63, or the value given
    ManyRecords,      // "many-records": the next Directory announces 300 records, or the value
                      //   given, and delivers filler records after the real ones
    ShortData,        // "short-data": the first file-data read after the next Read file
                      //   delivers 2048 bytes fewer than asked, or the value given
};

struct Corruption {
    CorruptionKind kind = CorruptionKind::DirectoryCount;
    std::optional<std::uint32_t> value;
};

std::string_view corruptionName(CorruptionKind kind);
std::optional<CorruptionKind> corruptionFromName(std::string_view name);
std::string describe(const Corruption& corruption);

}  // namespace playersim

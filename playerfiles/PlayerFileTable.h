// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program knows of the player's files in the selected memory: a fixed table of
// 255 entries that the listing fills from the player's directory records, and the
// capacity of the selected memory. Row i of the player file list shows entry i. The
// table keeps no count: the valid entries are those shown as rows.

#include <array>
#include <cstdint>
#include <string>

namespace playerfiles {

constexpr int MaxPlayerFiles = 255;
constexpr int MaxLongNameUnits = 255;

struct PlayerFileTable {
    std::array<std::string, MaxPlayerFiles> szFilename{};  // short-name text, "%c..%c.%c%c%c"
    std::array<std::array<std::uint16_t, MaxLongNameUnits>, MaxPlayerFiles> uniFileName{};
    std::array<int, MaxPlayerFiles> uniFileLength{};  // valid units; counts the ending NUL
    std::array<std::uint32_t, MaxPlayerFiles> szFileLength{};
    std::uint32_t ul_totalmemory = 0;
    std::uint32_t ul_availmemory = 0;
    unsigned char uc_MemoryType = 0;
    // Files the player's last directory announced; beyond MaxPlayerFiles they are not held.
    int announcedFiles = 0;
};

// The nominal memory size of a reported total, for the capacity display and the format
// wait: 16, 32, 64, 96, 128 or 256 MiB by decimal thresholds.
std::uint32_t nominalSize(std::uint32_t reportedTotal);

// The total the capacity display shows: the nominal size, except for a memory larger than
// the table's top (256 MiB), which shows what it reports (its nominal size would leave more
// free than total).
std::uint32_t shownTotal(std::uint32_t reportedTotal);

}  // namespace playerfiles

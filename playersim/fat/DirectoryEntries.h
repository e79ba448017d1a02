// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 32-byte entries of a FAT directory: short entries, the VFAT long-name entries that
// precede them, and reading a directory back into files.

#include "playersim/fat/FatVolume.h"
#include "playersim/fat/NameClash.h"
#include "playersim/fat/ShortName.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace playersim {

using DirEntry = std::array<std::uint8_t, 32>;

inline constexpr std::size_t kDirEntryBytes = 32;
inline constexpr std::uint8_t kEntryEnd = 0x00;      // first byte: no entry here or after
inline constexpr std::uint8_t kEntryDeleted = 0xE5;  // first byte: free for reuse
inline constexpr std::uint8_t kAttrVolumeLabel = 0x08;
inline constexpr std::uint8_t kAttrDirectory = 0x10;
inline constexpr std::uint8_t kAttrArchive = 0x20;
inline constexpr std::uint8_t kAttrLongName = 0x0F;
inline constexpr std::size_t kMaxLongNameUnits = 255;
inline constexpr std::size_t kUnitsPerLongNameEntry = 13;

inline bool isFreeEntry(const std::uint8_t* entry) { return entry[0] == kEntryEnd || entry[0] == kEntryDeleted; }

// Whether `units` can be stored as a long name: at most 255 units, none of them a control
// character, 0xFFFF (the filler of unused places) or one of " * / : < > ? \ |. Says why
// not in `error`.
bool checkLongName(const std::vector<std::uint16_t>& units, std::string* error);

std::size_t longNameEntryCount(std::size_t units);

// The long-name entries for `units` (not empty) in the order they stand in the directory:
// the one with the last part of the name first, the one with the first 13 units last.
std::vector<DirEntry> encodeLongName(const std::vector<std::uint16_t>& units, std::uint8_t checksum);

struct ShortEntryFields {
    ShortName name{};
    std::uint16_t date = 0;
    std::uint16_t time = 0;
    std::uint32_t firstCluster = 0;
    std::uint32_t size = 0;
};
DirEntry encodeShortEntry(const ShortEntryFields& fields, bool fat32);

std::uint32_t entryFirstCluster(const std::uint8_t* entry, bool fat32);
ShortName entryShortName(const std::uint8_t* entry);

// One file found in a directory: where its entries stand and what they say.
struct DirectoryFile {
    std::size_t firstEntry = 0;  // its first long-name entry, or the short entry
    std::size_t shortEntry = 0;
    FatFileInfo info;
};

// The files among `count` entries, in directory order, up to the end mark. Long-name
// entries count only as a complete sequence whose checksum matches the short entry that
// follows; labels, directories, deleted and stray long-name entries are left out.
std::vector<DirectoryFile> scanDirectory(const std::uint8_t* entries, std::size_t count);

// The names of every file, folder and label among `count` entries, read the same way.
std::vector<EntryNames> directoryNames(const std::uint8_t* entries, std::size_t count);

// The long-name entries among `count` entries, up to the end mark, that belong to no
// entry: not part of a complete sequence whose checksum matches the short entry right
// after it. What a write of a file's entries cut short leaves behind, in directory order.
std::vector<std::size_t> strayLongNameEntries(const std::uint8_t* entries, std::size_t count);

}  // namespace playersim

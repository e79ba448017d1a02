// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's 640-byte directory record and the texts made from it. A record holds a
// FAT short directory entry (the 8.3 name at 0, the size at 28) followed by nineteen
// long-name slots of 32 bytes in the layout of FAT long-file-name entries, in reading
// order: slot 0 carries the first 13 units of the long name.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace playerfiles {

constexpr std::size_t DirectoryRecordSize = 640;
constexpr int LongNameSlots = 19;
constexpr int UnitsPerSlot = 13;
constexpr int RecordLongNameUnits = LongNameSlots * UnitsPerSlot;  // 247

// The short-name text: the 11 name bytes as "%c%c%c%c%c%c%c%c.%c%c%c", untrimmed; a 0
// byte ends the text there, so such a name gives fewer than 12 characters.
std::string shortNameText(const unsigned char* record);

// The file size, little-endian at offset 28.
std::uint32_t recordFileSize(const unsigned char* record);

// Whether the record carries a long name (the sequence byte of slot 0 is not 0).
bool recordHasLongName(const unsigned char* record);

// The long name: the 13 units of each slot in slot order, cut before the first 0xFFFF.
// Writes the kept units to `units` and returns their number L, which counts the 0x0000
// unit that ends a name and any 0x0000 units after a name that fills its slots.
int recordLongName(const unsigned char* record, std::array<std::uint16_t, RecordLongNameUnits>& units);

// The display name of a long name: its units up to the first 0x0000 (all of them when
// there is none), as UTF-8. Units that are no character (a lone surrogate) show as U+FFFD.
std::string longNameDisplay(std::span<const std::uint16_t> units);

// Bytes in the player's code page (the Windows code page of the language id), as UTF-8:
// how short-name texts and type texts are shown.
std::string playerBytesDisplay(std::string_view bytes, int languageId);

// The size column: "0 KB", "1 KB" up to 1023 bytes, else the kilobytes rounded up with
// "," between groups of three digits ("1,500 KB").
std::string sizeText(std::uint32_t size);

// The type column, in the player's bytes: "UnKnown File" for a short-name text shorter
// than 12 characters, else its three extension characters and " File"; a 0x7F among the
// three ends the text there.
std::string typeText(std::string_view shortText);

}  // namespace playerfiles

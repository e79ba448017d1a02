// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Short (8.3) names as stored in a directory entry: making a requested name valid,
// numeric tails for names that clash, and the checksum that ties long-name entries to it.
//
// Rules for a requested name (base = bytes 0-7, extension = bytes 8-10, each on its own):
// - bytes 0x00, 0xFF and spaces are padding: they are dropped and the part is filled up
//   with spaces at its end, so a part never has a gap (a dotless name sent with zero
//   bytes, or an extension padded with 0xFF, becomes a plain space-padded part);
// - 'a' to 'z' become upper case; other bytes of 0x80 and above (code-page characters)
//   are kept as they are;
// - control bytes (below 0x20), 0x7F and the characters " * + , . / : ; < = > ? [ \ ] |
//   become '_';
// - an empty base becomes "_";
// - a first byte 0xE5 is stored as 0x05, since 0xE5 there marks a deleted entry.

#include <array>
#include <cstdint>

namespace playersim {

using ShortName = std::array<std::uint8_t, 11>;

ShortName sanitizeShortName(const ShortName& requested);

// `name` with "~n" put at the end of its base, shortening the base where needed
// (NAME~1, LONGNA~1, LONGN~10).
ShortName withNumericTail(const ShortName& name, unsigned n);

// Names compared as every FAT reader does: ASCII letters without regard to case.
bool sameShortName(const ShortName& a, const ShortName& b);

std::uint8_t shortNameChecksum(const ShortName& name);

}  // namespace playersim

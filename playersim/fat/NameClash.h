// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every name in a directory must lead to one entry: readers look a name up among long
// and short names alike, ASCII letters without regard to case. So a new long name may be
// no other entry's long or short name, and a new short name no other entry's short or
// long name.
//
// A short name counts in the form it is shown in: "PLAYLISTMP3" is the name
// "PLAYLIST.MP3", and "README     " (no extension) is "README", without a dot.

#include "playersim/fat/ShortName.h"

#include <cstdint>
#include <string>
#include <vector>

namespace playersim {

using LongName = std::vector<std::uint16_t>;

// The names of one directory entry that holds a short entry.
struct EntryNames {
    enum class Kind { File, Folder, Label };
    Kind kind = Kind::File;
    ShortName shortName{};
    LongName longName;  // empty: none
};

// The short name as readers show it: the base and, when there is one, a dot and the
// extension, without their padding. A first byte 0x05 stands for 0xE5.
std::string shownShortName(const ShortName& name);

// Long names unit for unit, ASCII letters without regard to case.
bool sameLongName(const LongName& a, const LongName& b);

// Whether `longName` is `shortName` as shown. Short-name bytes of 0x80 and above are
// characters of a code page this volume has no table for: they match no unit.
bool longNameIsShortName(const LongName& longName, const ShortName& shortName);

// The entry among `names` (labels aside: they name no file) that already goes by
// `longName`, as its long or its short name; null when there is none or `longName` is empty.
const EntryNames* holderOfLongName(const LongName& longName, const std::vector<EntryNames>& names);

// Whether `candidate` is already a short name among `names`, or reads as one of their
// long names.
bool shortNameTaken(const ShortName& candidate, const std::vector<EntryNames>& names);

}  // namespace playersim

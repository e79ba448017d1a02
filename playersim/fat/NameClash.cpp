// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/fat/NameClash.h"

#include <algorithm>

namespace playersim {
namespace {

// Compares directory names so that a new name can be checked against those in use. A short name is
// first turned into the form it is shown in and then held against a long name unit by unit, with
// ASCII letters folded to upper case on both sides. The two lookups at the end build on these
// comparisons and stop at the first entry that clashes.
constexpr std::size_t kBaseBytes = 8;
constexpr std::uint8_t kStandsForE5 = 0x05;  // a first byte 0xE5 is stored as 0x05
constexpr std::uint8_t kE5 = 0xE5;
constexpr std::uint16_t kFirstNonAscii = 0x80;

// Units outside a to z come back unchanged, so accented letters must match exactly.
std::uint16_t foldAscii(std::uint16_t unit) {
    return unit >= 'a' && unit <= 'z' ? static_cast<std::uint16_t>(unit - 'a' + 'A') : unit;
}

std::string trimmedPart(const ShortName& name, std::size_t from, std::size_t length) {
    std::string part(name.begin() + static_cast<std::ptrdiff_t>(from),
                     name.begin() + static_cast<std::ptrdiff_t>(from + length));
    // For a part made of spaces alone the search gives npos, and npos + 1 wraps to 0, so the whole
    // part is erased.
    part.erase(part.find_last_not_of(' ') + 1);
    return part;
}

}  // namespace

std::string shownShortName(const ShortName& name) {
    std::string base = trimmedPart(name, 0, kBaseBytes);
    if (!base.empty() && static_cast<std::uint8_t>(base[0]) == kStandsForE5)
        base[0] = static_cast<char>(kE5);
    const std::string extension = trimmedPart(name, kBaseBytes, name.size() - kBaseBytes);
    return extension.empty() ? base : base + "." + extension;
}

bool sameLongName(const LongName& a, const LongName& b) {
    // The size test must come first: std::equal reads as many units of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](std::uint16_t x, std::uint16_t y) {
               return foldAscii(x) == foldAscii(y);
           });
}

bool longNameIsShortName(const LongName& longName, const ShortName& shortName) {
    const std::string shown = shownShortName(shortName);
    // "PLAYLISTMP3" is shown with 12 characters, so only a long name of 12 units can match. Equal
    // sizes also keep longName[i] in range below.
    if (shown.size() != longName.size())
        return false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(shown[i]);
        if (byte >= kFirstNonAscii || foldAscii(byte) != foldAscii(longName[i]))
            return false;
    }
    return true;
}

const EntryNames* holderOfLongName(const LongName& longName, const std::vector<EntryNames>& names) {
    // Without this, an empty name would equal the empty longName of an entry that has none.
    if (longName.empty())
        return nullptr;
    for (const EntryNames& entry : names) {
        if (entry.kind == EntryNames::Kind::Label)
            continue;
        if (sameLongName(entry.longName, longName) || longNameIsShortName(longName, entry.shortName))
            return &entry;
    }
    return nullptr;
}

bool shortNameTaken(const ShortName& candidate, const std::vector<EntryNames>& names) {
    // Labels count here, unlike in holderOfLongName: a candidate equal to a label's short name is
    // taken.
    return std::any_of(names.begin(), names.end(), [&](const EntryNames& entry) {
        return sameShortName(entry.shortName, candidate) ||
               (!entry.longName.empty() && longNameIsShortName(entry.longName, candidate));
    });
}

}  // namespace playersim

// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/fat/DirectoryEntries.h"

#include "platform/ByteOrder.h"

#include <algorithm>

namespace playersim {
namespace {

// Where the 13 units of a long-name entry sit inside it.
constexpr std::array<std::size_t, kUnitsPerLongNameEntry> kUnitOffsets = {1,  3,  5,  7,  9,  14, 16,
                                                                          18, 20, 22, 24, 28, 30};
// 20 entries offer 260 places, the fewest that hold 255 units.
constexpr std::size_t kMaxLongNameEntries = 20;

bool isInvalidLongNameUnit(std::uint16_t u) {
    // 0xFFFF fills the unused places of a long-name entry: stored inside a name, it
    // would cut the name short for every reader.
    if (u < 0x20 || u == 0xFFFF)
        return true;
    switch (u) {
    case '"':
    case '*':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|': return true;
    default: return false;
    }
}

}  // namespace

// The limit counts UTF-16 units, so a character stored as a surrogate pair uses two. An empty name
// passes, and `error` may be null.
bool checkLongName(const std::vector<std::uint16_t>& units, std::string* error) {
    if (units.size() > kMaxLongNameUnits) {
        if (error)
            *error = "long name longer than 255 characters";
        return false;
    }
    for (std::uint16_t u : units) {
        if (isInvalidLongNameUnit(u)) {
            if (error)
                *error = "long name contains a character that file names cannot hold";
            return false;
        }
    }
    return true;
}

// Rounds up: 13 units need one entry, 14 need two, and none need none.
std::size_t longNameEntryCount(std::size_t units) {
    return (units + kUnitsPerLongNameEntry - 1) / kUnitsPerLongNameEntry;
}

// A name of exactly 13 or 26 units fills its entries and gets no terminator; readers must stop at
// the end of the last entry as well as at 0x0000.
std::vector<DirEntry> encodeLongName(const std::vector<std::uint16_t>& units, std::uint8_t checksum) {
    std::size_t count = longNameEntryCount(units.size());
    std::vector<DirEntry> entries(count);
    for (std::size_t part = 0; part < count; ++part) {
        // Parts are cut from the front of the name but stored back to front, so of three entries
        // part 0 goes to index 2, right before the short entry.
        DirEntry& e = entries[count - 1 - part];
        e.fill(0);
        // Part numbers start at 1, and 0x40 marks the highest part, which stands first. A name of
        // 20 units gives 0x42 and then 0x01.
        e[0] = static_cast<std::uint8_t>((part + 1) | (part + 1 == count ? 0x40 : 0));
        e[11] = kAttrLongName;
        e[13] = checksum;
        for (std::size_t k = 0; k < kUnitsPerLongNameEntry; ++k) {
            std::size_t at = part * kUnitsPerLongNameEntry + k;
            // One 0x0000 ends a name that does not fill its last entry; 0xFFFF fills the rest.
            std::uint16_t unit = at < units.size() ? units[at] : at == units.size() ? 0x0000 : 0xFFFF;
            platform::storeLittleEndian16(&e[kUnitOffsets[k]], unit);
        }
    }
    return entries;
}

// One date and time serve for creation and modification, and the date for last access as well.
// Bytes not set here stay zero.
DirEntry encodeShortEntry(const ShortEntryFields& f, bool fat32) {
    DirEntry e{};
    std::copy(f.name.begin(), f.name.end(), e.begin());
    e[11] = kAttrArchive;
    platform::storeLittleEndian16(&e[14], f.time);  // created
    platform::storeLittleEndian16(&e[16], f.date);
    platform::storeLittleEndian16(&e[18], f.date);  // last access
    // The cluster number is split: the high half goes to offset 20, the low half to 26. Without
    // FAT32 the high half is left zero.
    if (fat32)
        platform::storeLittleEndian16(&e[20], f.firstCluster >> 16);
    platform::storeLittleEndian16(&e[22], f.time);  // modified
    platform::storeLittleEndian16(&e[24], f.date);
    platform::storeLittleEndian16(&e[26], f.firstCluster & 0xFFFF);
    platform::storeLittleEndian32(&e[28], f.size);
    return e;
}

// Without FAT32 the bytes at 20 are ignored, whatever they hold. With it, a high half of 1 and a
// low half of 5 give cluster 65541.
std::uint32_t entryFirstCluster(const std::uint8_t* entry, bool fat32) {
    std::uint32_t low = platform::loadLittleEndian16(&entry[26]);
    return fat32 ? low | (std::uint32_t{platform::loadLittleEndian16(&entry[20])} << 16) : low;
}

ShortName entryShortName(const std::uint8_t* entry) {
    ShortName name{};
    std::copy(entry, entry + name.size(), name.begin());
    return name;
}

namespace {

// Walks the entries up to the end mark and hands every short entry (file, folder or
// label) to `visit(entry, index, firstEntry, longName)`. The long name is that of a
// complete long-name sequence right before it whose checksum matches; empty otherwise.
template <typename Visit>
void walkDirectory(const std::uint8_t* entries, std::size_t count, Visit visit) {
    // The long-name sequence being collected: entries come highest part first.
    bool collecting = false;
    std::size_t nextPart = 0;  // part number the next entry must carry; 0 once complete
    std::uint8_t checksum = 0;
    std::size_t start = 0;
    std::vector<std::uint16_t> units;

    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = entries + i * kDirEntryBytes;
        if (e[0] == kEntryEnd)
            break;
        // A deleted entry breaks the sequence, so parts before it cannot attach to a short entry
        // after it.
        if (e[0] == kEntryDeleted) {
            collecting = false;
            continue;
        }
        // Must come before anything looks at single attribute bits: the long-name value 0x0F
        // contains the volume label bit. The mask ignores the two top bits.
        if ((e[11] & 0x3F) == kAttrLongName) {
            std::size_t part = e[0] & 0x1F;
            // The flagged entry starts afresh even in the middle of another sequence, whose parts
            // then belong to no one. It alone sets the part count and the checksum that the rest
            // must repeat.
            if (e[0] & 0x40) {
                // Five bits can say 0 to 31, but only 1 to 20 is a possible length.
                collecting = part >= 1 && part <= kMaxLongNameEntries;
                nextPart = part;
                checksum = e[13];
                start = i;
                units.assign(part * kUnitsPerLongNameEntry, 0xFFFF);
            } else if (collecting && (part != nextPart || e[13] != checksum)) {
                collecting = false;
            }
            // After part 1, nextPart is 0 and a further entry numbered 0 would match it. The last
            // condition stops that, since part - 1 would wrap around and index outside `units`.
            if (collecting && part == nextPart && nextPart > 0) {
                for (std::size_t k = 0; k < kUnitsPerLongNameEntry; ++k)
                    units[(part - 1) * kUnitsPerLongNameEntry + k] = platform::loadLittleEndian16(&e[kUnitOffsets[k]]);
                --nextPart;
            } else {
                collecting = false;
            }
            continue;
        }
        // Needs all parts down to 1 and a checksum that fits this short name. A short entry
        // renamed or replaced without its long-name entries normally fails the checksum and is
        // reported without a long name.
        bool hasLongName = collecting && nextPart == 0 && checksum == shortNameChecksum(entryShortName(e));
        // A sequence serves only the one short entry right after it.
        collecting = false;
        std::vector<std::uint16_t> longName;
        if (hasLongName) {
            // The name ends at the first terminator or filler; if it fills its entries, it runs to
            // the end.
            auto end =
                std::find_if(units.begin(), units.end(), [](std::uint16_t u) { return u == 0x0000 || u == 0xFFFF; });
            longName.assign(units.begin(), end);
        }
        // With parts at 4 and 5 and the short entry at 6, the visitor gets index 6 and first entry
        // 4; without a valid long name it gets 6 for both.
        visit(e, i, hasLongName ? start : i, std::move(longName));
    }
}

}  // namespace

std::vector<DirectoryFile> scanDirectory(const std::uint8_t* entries, std::size_t count) {
    std::vector<DirectoryFile> files;
    auto addFile = [&](const std::uint8_t* e, std::size_t index, std::size_t firstEntry,
                       std::vector<std::uint16_t> longName) {
        // Labels and folders are filtered here, after the walk has used up their long-name
        // entries, so those never pass to the next file.
        if (e[11] & (kAttrVolumeLabel | kAttrDirectory))
            return;
        DirectoryFile file;
        file.shortEntry = index;
        file.firstEntry = firstEntry;
        std::copy(e, e + kDirEntryBytes, file.info.shortEntry.begin());
        file.info.size = platform::loadLittleEndian32(&e[28]);
        file.info.longName = std::move(longName);
        files.push_back(std::move(file));
    };
    walkDirectory(entries, count, addFile);
    return files;
}

std::vector<EntryNames> directoryNames(const std::uint8_t* entries, std::size_t count) {
    std::vector<EntryNames> names;
    auto addNames = [&](const std::uint8_t* e, std::size_t, std::size_t, std::vector<std::uint16_t> longName) {
        EntryNames entry;
        // The label bit is tested first, so an entry with both bits set counts as a label.
        entry.kind = (e[11] & kAttrVolumeLabel) ? EntryNames::Kind::Label
                     : (e[11] & kAttrDirectory) ? EntryNames::Kind::Folder
                                                : EntryNames::Kind::File;
        entry.shortName = entryShortName(e);
        entry.longName = std::move(longName);
        names.push_back(std::move(entry));
    };
    walkDirectory(entries, count, addNames);
    return names;
}

// Works in two passes: the walk marks the entries that belong to a short entry, then a plain scan
// collects the long-name entries left unmarked.
std::vector<std::size_t> strayLongNameEntries(const std::uint8_t* entries, std::size_t count) {
    // The long-name entries a short entry takes as its own lie from its first entry to it.
    std::vector<bool> owned(count, false);
    walkDirectory(
        entries, count,
        [&](const std::uint8_t*, std::size_t index, std::size_t firstEntry, const std::vector<std::uint16_t>&) {
            // The range stops before the short entry itself and is empty when there is no long
            // name. First entry 4 and index 6 mark 4 and 5.
            std::fill(owned.begin() + static_cast<std::ptrdiff_t>(firstEntry),
                      owned.begin() + static_cast<std::ptrdiff_t>(index), true);
        });
    std::vector<std::size_t> stray;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = entries + i * kDirEntryBytes;
        // Stops at the same end mark as the walk; leftovers beyond it are not reported.
        if (e[0] == kEntryEnd)
            break;
        if (e[0] != kEntryDeleted && (e[11] & 0x3F) == kAttrLongName && !owned[i])
            stray.push_back(i);
    }
    return stray;
}

}  // namespace playersim

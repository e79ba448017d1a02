// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/firmware/DirectoryRecord.h"

#include <algorithm>

namespace playersim {

namespace {
using playerlink::LongNameSlotBytes;
using playerlink::UnitsPerLongNameSlot;
// Lays out one file's directory record: the short entry is copied to the front, then every slot
// gets its 13 units, and the slots the name uses also get a header. The record starts zeroed, so a
// slot past the name keeps zero header bytes around its 0xFFFF units.
constexpr std::uint16_t EndUnit = 0x0000;
constexpr std::uint16_t UnusedUnit = 0xFFFF;
}  // namespace

DirectoryRecord buildDirectoryRecord(const FatFileInfo& file) {
    DirectoryRecord record{};
    std::copy(file.shortEntry.begin(), file.shortEntry.end(), record.begin());

    // The units the slots carry: the name, its 0x0000 end when the last slot has room,
    // and 0xFFFF after that.
    const std::size_t nameUnits = std::min(file.longName.size(), MaxRecordNameUnits);
    // A 13-unit name fills one slot and gets no end unit; a 14-unit name becomes 15 units in two
    // slots. An empty name gives 0 used slots, so no header is written.
    const std::size_t withEnd = nameUnits % UnitsPerLongNameSlot ? nameUnits + 1 : nameUnits;
    const std::size_t usedSlots = (withEnd + UnitsPerLongNameSlot - 1) / UnitsPerLongNameSlot;
    const std::uint8_t checksum = playerlink::shortNameChecksum(file.shortEntry.data());

    for (std::size_t s = 0; s < RecordSlots; ++s) {
        std::uint8_t* slot = record.data() + playerlink::dirrecord::SlotsAt + s * LongNameSlotBytes;
        for (std::size_t j = 0; j < UnitsPerLongNameSlot; ++j) {
            const std::size_t u = s * UnitsPerLongNameSlot + j;
            const std::uint16_t unit = u < nameUnits ? file.longName[u] : u < withEnd ? EndUnit : UnusedUnit;
            playerlink::setSlotUnit(slot, j, unit);
        }
        if (s < usedSlots)
            playerlink::writeSlotHeader(slot, s + 1, s + 1 == usedSlots, checksum);
    }
    return record;
}

}  // namespace playersim

#include "playersim/firmware/DirectoryRecord.h"

#include "playersim/firmware/LongNameSlot.h"

#include <algorithm>

namespace playersim {

DirectoryRecord buildDirectoryRecord(const FatFileInfo& file) {
    DirectoryRecord record{};
    std::copy(file.shortEntry.begin(), file.shortEntry.end(), record.begin());

    // The units the slots carry: the name, its 0x0000 end when the last slot has room,
    // and 0xFFFF after that.
    const std::size_t nameUnits = std::min(file.longName.size(), MaxRecordNameUnits);
    const std::size_t withEnd = nameUnits % UnitsPerSlot ? nameUnits + 1 : nameUnits;
    const std::size_t usedSlots = (withEnd + UnitsPerSlot - 1) / UnitsPerSlot;
    const std::uint8_t checksum = shortNameChecksum(file.shortEntry.data());

    for (std::size_t s = 0; s < RecordSlots; ++s) {
        std::uint8_t* slot = record.data() + 32 + s * LongNameSlotSize;
        for (std::size_t j = 0; j < UnitsPerSlot; ++j) {
            const std::size_t u = s * UnitsPerSlot + j;
            const std::uint16_t unit = u < nameUnits ? file.longName[u] : u < withEnd ? 0x0000 : 0xFFFF;
            setSlotUnit(slot, j, unit);
        }
        if (s < usedSlots) {
            slot[0] = static_cast<std::uint8_t>((s + 1) | (s + 1 == usedSlots ? LastSlotFlag : 0));
            slot[11] = LongNameAttribute;
            slot[13] = checksum;
        }
    }
    return record;
}

}  // namespace playersim

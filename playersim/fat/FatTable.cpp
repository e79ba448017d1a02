// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/fat/FatTable.h"

#include "platform/ByteOrder.h"

#include <algorithm>
#include <stdexcept>

namespace playersim {

// Holds a FAT as its raw on-disk bytes and reads or changes 12, 16 and 32-bit entries in place.
// The free count is taken once here and then kept current by set, which also widens the range of
// changed bytes that takeDirty hands over and resets. The raw bytes must cover clusterCount + 2
// entries, as get does not check its index.
FatTable::FatTable(unsigned bits, std::uint32_t clusterCount, std::vector<std::uint8_t> raw)
    : bits_(bits), clusterCount_(clusterCount), raw_(std::move(raw)) {
    for (std::uint32_t c = 2; c < clusterCount_ + 2; ++c)
        if (get(c) == 0)
            ++freeCount_;
}

FatTable FatTable::empty(unsigned bits, std::uint32_t clusterCount, std::size_t bytes, std::uint8_t media) {
    FatTable table(bits, clusterCount, std::vector<std::uint8_t>(bytes, 0));
    std::uint32_t mask = bits == 12 ? 0xFFF : bits == 16 ? 0xFFFF : 0x0FFFFFFF;
    // Entry 0 holds the media byte with all higher bits set, such as 0xFF8 for FAT12 and media
    // 0xF8.
    table.set(0, (mask & ~0xFFu) | media);
    table.set(1, mask);
    return table;
}

std::uint32_t FatTable::get(std::uint32_t index) const {
    switch (bits_) {
    case 12: {
        // Two 12-bit entries share three bytes. Entry 2 starts at byte 3 and takes the low 12 bits
        // of the pair; entry 3 starts at byte 4 and takes the high 12.
        std::size_t at = std::size_t{index} * 3 / 2;
        std::uint32_t pair = platform::loadLittleEndian16(&raw_[at]);
        return (index & 1) ? pair >> 4 : pair & 0xFFF;
    }
    case 16: return platform::loadLittleEndian16(&raw_[std::size_t{index} * 2]);
    default: return platform::loadLittleEndian32(&raw_[std::size_t{index} * 4]) & 0x0FFFFFFF;
    }
}

void FatTable::set(std::uint32_t index, std::uint32_t value) {
    if (index >= clusterCount_ + 2)
        throw std::out_of_range("FAT index beyond the last cluster");
    if (isDataCluster(index)) {
        // The old value must be read before the store below, so that only a real change between
        // free and used moves the count.
        bool wasFree = get(index) == 0;
        bool isFree = value == 0;
        if (wasFree && !isFree)
            --freeCount_;
        if (!wasFree && isFree)
            ++freeCount_;
    }
    switch (bits_) {
    case 12: {
        std::size_t at = std::size_t{index} * 3 / 2;
        std::uint32_t pair = platform::loadLittleEndian16(&raw_[at]);
        // The four bits kept here belong to the neighbouring entry.
        if (index & 1)
            pair = (pair & 0x000F) | ((value & 0xFFF) << 4);
        else
            pair = (pair & 0xF000) | (value & 0xFFF);
        platform::storeLittleEndian16(&raw_[at], pair);
        markDirty(at, at + 2);
        break;
    }
    case 16: {
        std::size_t at = std::size_t{index} * 2;
        platform::storeLittleEndian16(&raw_[at], value);
        markDirty(at, at + 2);
        break;
    }
    default: {
        // The top four bits are reserved and keep what they hold.
        std::size_t at = std::size_t{index} * 4;
        std::uint32_t old = platform::loadLittleEndian32(&raw_[at]);
        platform::storeLittleEndian32(&raw_[at], (old & 0xF0000000) | (value & 0x0FFFFFFF));
        markDirty(at, at + 4);
        break;
    }
    }
}

std::uint32_t FatTable::endOfChain() const { return bits_ == 12 ? 0xFFF : bits_ == 16 ? 0xFFFF : 0x0FFFFFFF; }

bool FatTable::isEndOfChain(std::uint32_t value) const {
    // The top eight values all end a chain, not just the one endOfChain writes.
    return value >= (bits_ == 12 ? 0xFF8u : bits_ == 16 ? 0xFFF8u : 0x0FFFFFF8u);
}

FatTable::Range FatTable::takeDirty() {
    Range r = dirty_;
    dirty_ = {};
    return r;
}

void FatTable::markDirty(std::size_t begin, std::size_t end) {
    if (dirty_.begin == dirty_.end) {
        dirty_ = {begin, end};
    } else {
        // One range covers all changes, including untouched bytes between them: 4 to 6 and 100 to
        // 102 become 4 to 102.
        dirty_.begin = std::min(dirty_.begin, begin);
        dirty_.end = std::max(dirty_.end, end);
    }
}

}  // namespace playersim

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The allocation table held in memory: entries of 12, 16 or 32 bits over the raw bytes
// of one FAT, with the byte range changed since the last write-out.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace playersim {

class FatTable {
public:
    // `raw` is one whole FAT as stored; `clusterCount` data clusters follow entries 0 and 1.
    FatTable(unsigned bits, std::uint32_t clusterCount, std::vector<std::uint8_t> raw);
    // An empty table: entry 0 carries the media byte, entry 1 the end-of-chain mark.
    static FatTable empty(unsigned bits, std::uint32_t clusterCount, std::size_t bytes, std::uint8_t media);

    unsigned bits() const { return bits_; }
    std::uint32_t clusterCount() const { return clusterCount_; }
    std::uint32_t get(std::uint32_t index) const;
    void set(std::uint32_t index, std::uint32_t value);

    std::uint32_t endOfChain() const;
    bool isEndOfChain(std::uint32_t value) const;
    bool isDataCluster(std::uint32_t value) const { return value >= 2 && value < clusterCount_ + 2; }
    std::uint32_t freeCount() const { return freeCount_; }

    const std::vector<std::uint8_t>& bytes() const { return raw_; }
    // The byte range [begin, end) changed since the last call; empty when none.
    struct Range {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    Range takeDirty();

private:
    void markDirty(std::size_t begin, std::size_t end);

    unsigned bits_;
    std::uint32_t clusterCount_;
    std::vector<std::uint8_t> raw_;
    std::uint32_t freeCount_ = 0;
    Range dirty_{};
};

}  // namespace playersim

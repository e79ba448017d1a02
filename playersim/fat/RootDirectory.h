// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The root directory held in memory and written through entry by entry: the fixed
// region of FAT12/16, or the cluster chain of FAT32, which grows when it is full.

#include "playersim/fat/DirectoryEntries.h"
#include "playersim/fat/FatGeometry.h"
#include "playersim/fat/FatTable.h"
#include "playersim/fat/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace playersim {

class RootDirectory {
public:
    // An empty root directory, as a fresh volume has it (the caller writes it out).
    static RootDirectory empty(const FatGeometry& geometry);
    static bool load(const ImageFile& image, const FatGeometry& geometry, const FatTable& fat, RootDirectory& out,
                     std::string* error);

    std::size_t entryCount() const { return bytes_.size() / kDirEntryBytes; }
    const std::uint8_t* entries() const { return bytes_.data(); }
    const std::uint8_t* entry(std::size_t index) const { return &bytes_[index * kDirEntryBytes]; }
    // Writes every entry of the directory to the image (used for a fresh volume).
    bool writeAll(ImageFile& image, std::string* error) const;
    bool writeEntry(ImageFile& image, std::size_t index, const DirEntry& entry, std::string* error);
    bool markDeleted(ImageFile& image, std::size_t index, std::string* error);

    // The first run of `count` free entries.
    std::optional<std::size_t> findFreeRun(std::size_t count) const;
    // Clusters the directory must grow by to hold a run of `count` free entries at its end;
    // nullopt when it cannot grow that far (a fixed root, or the largest directory size).
    std::optional<std::uint32_t> growthFor(std::size_t count) const;
    // Appends `clusters` (free, reserved by the caller) to the chain: zeroes them on the
    // image and links them in `fat`; the caller writes the FAT out. Returns the index of
    // the first free entry of the run at the end.
    std::optional<std::size_t> grow(ImageFile& image, FatTable& fat, const std::vector<std::uint32_t>& clusters,
                                    std::string* error);

private:
    std::uint64_t entryOffset(std::size_t index) const;
    std::size_t trailingFree() const;

    FatGeometry geometry_;
    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint32_t> chain_;  // FAT32 only
};

}  // namespace playersim

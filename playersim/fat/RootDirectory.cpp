// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/fat/RootDirectory.h"

#include <algorithm>

namespace playersim {
namespace {

// A directory holds at most 65536 entries.
constexpr std::size_t kMaxDirectoryEntries = 65536;

}  // namespace

// An empty chain_ stands for the fixed region of FAT12/16; the other methods tell the two layouts
// apart by it. A FAT32 root starts with one cluster.
RootDirectory RootDirectory::empty(const FatGeometry& geometry) {
    RootDirectory root;
    root.geometry_ = geometry;
    if (geometry.fatBits == 32) {
        root.chain_ = {geometry.rootCluster};
        root.bytes_.assign(geometry.clusterBytes(), 0);
    } else {
        root.bytes_.assign(std::size_t{geometry.rootEntries} * kDirEntryBytes, 0);
    }
    return root;
}

// Builds the directory in a local object and moves it to `out` at the very end, so a failed load
// leaves `out` as it was.
bool RootDirectory::load(const ImageFile& image, const FatGeometry& geometry, const FatTable& fat, RootDirectory& out,
                         std::string* error) {
    RootDirectory root;
    root.geometry_ = geometry;
    if (geometry.fatBits != 32) {
        root.bytes_.resize(std::size_t{geometry.rootEntries} * kDirEntryBytes);
        if (!image.read(geometry.rootDirOffset(), root.bytes_.data(), root.bytes_.size(), error))
            return false;
        out = std::move(root);
        return true;
    }
    // With 32-byte entries the largest directory is 2 MiB, which is 512 clusters of 4096 bytes.
    // The limit of at least 1 below covers a division that gives 0.
    std::size_t maxClusters = kMaxDirectoryEntries * kDirEntryBytes / geometry.clusterBytes();
    std::uint32_t cluster = geometry.rootCluster;
    for (;;) {
        // Each number is checked before the FAT is asked for its successor. The length limit also
        // ends a chain that loops, since every pass adds a cluster.
        if (!fat.isDataCluster(cluster) || root.chain_.size() >= std::max<std::size_t>(maxClusters, 1)) {
            if (error)
                *error = "not a usable FAT volume: broken root directory chain";
            return false;
        }
        root.chain_.push_back(cluster);
        std::uint32_t next = fat.get(cluster);
        if (fat.isEndOfChain(next))
            break;
        cluster = next;
    }
    root.bytes_.resize(root.chain_.size() * geometry.clusterBytes());
    for (std::size_t i = 0; i < root.chain_.size(); ++i) {
        if (!image.read(geometry.clusterOffset(root.chain_[i]), &root.bytes_[i * geometry.clusterBytes()],
                        geometry.clusterBytes(), error))
            return false;
    }
    out = std::move(root);
    return true;
}

std::uint64_t RootDirectory::entryOffset(std::size_t index) const {
    std::uint64_t byte = std::uint64_t{index} * kDirEntryBytes;
    if (chain_.empty())
        return geometry_.rootDirOffset() + byte;
    std::uint32_t cb = geometry_.clusterBytes();
    // With clusters of 4096 bytes, entry 130 starts at byte 4160: 64 bytes into the second cluster
    // of the chain.
    return geometry_.clusterOffset(chain_[byte / cb]) + byte % cb;
}

bool RootDirectory::writeAll(ImageFile& image, std::string* error) const {
    if (chain_.empty())
        return image.write(geometry_.rootDirOffset(), bytes_.data(), bytes_.size(), error);
    std::uint32_t cb = geometry_.clusterBytes();
    for (std::size_t i = 0; i < chain_.size(); ++i)
        if (!image.write(geometry_.clusterOffset(chain_[i]), &bytes_[i * cb], cb, error))
            return false;
    return true;
}

bool RootDirectory::writeEntry(ImageFile& image, std::size_t index, const DirEntry& entry, std::string* error) {
    // The index must be below entryCount(); nothing here checks it.
    std::copy(entry.begin(), entry.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(index * kDirEntryBytes));
    return image.write(entryOffset(index), entry.data(), entry.size(), error);
}

bool RootDirectory::markDeleted(ImageFile& image, std::size_t index, std::string* error) {
    // Only the entry's first byte changes, in memory and on the image; its other bytes stay as
    // they were.
    bytes_[index * kDirEntryBytes] = kEntryDeleted;
    return image.write(entryOffset(index), &kEntryDeleted, 1, error);
}

std::optional<std::size_t> RootDirectory::findFreeRun(std::size_t count) const {
    std::size_t run = 0;
    for (std::size_t i = 0; i < entryCount(); ++i) {
        // A used entry sets the count back to 0. For a count of 3 with entries 4, 5 and 6 free,
        // the run is complete at i = 6 and the result is 6 + 1 - 3 = 4.
        run = isFreeEntry(entry(i)) ? run + 1 : 0;
        if (run == count)
            return i + 1 - count;
    }
    return std::nullopt;
}

std::size_t RootDirectory::trailingFree() const {
    std::size_t n = 0;
    // The bound on n comes first, so in a directory that is free throughout the index does not
    // wrap below 0.
    while (n < entryCount() && isFreeEntry(entry(entryCount() - 1 - n)))
        ++n;
    return n;
}

std::optional<std::uint32_t> RootDirectory::growthFor(std::size_t count) const {
    if (findFreeRun(count))
        return 0;
    if (chain_.empty())
        return std::nullopt;
    // No run of `count` was found, so the free entries at the end are fewer than `count` and the
    // subtraction cannot wrap.
    std::size_t missing = count - trailingFree();
    std::uint32_t perCluster = geometry_.clusterBytes() / kDirEntryBytes;
    // Rounds up. If 20 entries are wanted, 3 are free at the end and a cluster holds 16, then 17
    // are missing and (17 + 15) / 16 gives 2 clusters.
    std::uint32_t clusters = static_cast<std::uint32_t>((missing + perCluster - 1) / perCluster);
    if (entryCount() + std::size_t{clusters} * perCluster > kMaxDirectoryEntries)
        return std::nullopt;
    return clusters;
}

std::optional<std::size_t> RootDirectory::grow(ImageFile& image, FatTable& fat,
                                               const std::vector<std::uint32_t>& clusters, std::string* error) {
    // Taken before the directory grows: free entries already at the end form one run with the new
    // ones.
    std::size_t firstFree = entryCount() - trailingFree();
    // All clusters are zeroed before the first is linked. A failure here leaves the chain and the
    // FAT unchanged, and old bytes in a cluster are never linked in as entries.
    for (std::uint32_t c : clusters)
        if (!image.zero(geometry_.clusterOffset(c), geometry_.clusterBytes(), error))
            return std::nullopt;
    for (std::uint32_t c : clusters) {
        // chain_.back() is still the old last cluster here; the new one becomes the end, ready for
        // the next to be linked to it.
        fat.set(chain_.back(), c);
        fat.set(c, fat.endOfChain());
        chain_.push_back(c);
    }
    // The new part is filled with zeros, matching what was written to the image above.
    bytes_.resize(chain_.size() * geometry_.clusterBytes(), 0);
    return firstFree;
}

}  // namespace playersim

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An open FAT volume image with its allocation table and root directory held in memory.
// Every change is written through to the image before the call returns. A FatImage is
// shared by its volume and the file writers still open on it, so a writer may outlive
// the volume object without harm.

#include "playersim/fat/DirectoryEntries.h"
#include "playersim/fat/FatGeometry.h"
#include "playersim/fat/FatTable.h"
#include "playersim/fat/FatVolume.h"
#include "playersim/fat/ImageFile.h"
#include "playersim/fat/RootDirectory.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace playersim {

class FatImage {
public:
    static std::shared_ptr<FatImage> create(const std::string& path, std::uint64_t sizeBytes,
                                            std::uint32_t clusterBytes, std::string* error);
    // Opens an existing image and puts right what a process killed in the middle of a
    // change left on it (repairCutChanges); says what it did, a line per repair, in
    // `repairs` when given.
    static std::shared_ptr<FatImage> open(const std::string& path, std::string* error,
                                          std::vector<std::string>* repairs = nullptr);

    const FatGeometry& geometry() const { return geometry_; }
    std::uint64_t imageBytes() const { return image_.size(); }
    std::uint32_t freeClusters() const { return fat_.freeCount(); }

    std::vector<DirectoryFile> files() const;
    // Refuses (false, `error` set) a long name some entry of the root already goes by.
    bool checkNameIsFree(const LongName& longName, std::string* error) const;
    bool readFile(const DirectoryFile& file, std::vector<std::uint8_t>& out, std::string* error) const;
    bool erase(const DirectoryFile& file, std::string* error);
    // Writes an empty volume of the same layout; writers and readers still open become void.
    bool reformat(std::string* error);

    // --- Files open for reading. Erasing such a file, or a reformat, voids its claim: its
    // clusters may then hold another file's data, and the reader must not take them.
    struct ReadClaim {
        std::uint32_t firstCluster = 0;
        bool voided = false;
    };
    std::shared_ptr<const ReadClaim> claimRead(const DirectoryFile& file);
    // The clusters holding `file`'s bytes, in order; nullopt (error set) when its chain
    // ends, loops or leaves the data area before its size is covered.
    std::optional<std::vector<std::uint32_t>> dataChain(const DirectoryFile& file, std::string* error) const;
    bool readData(std::uint32_t cluster, std::uint32_t offset, void* data, std::size_t length,
                  std::string* error) const;

    // --- New files. Their clusters are reserved in memory while the data arrives and
    // enter the FAT only when the file is added; a reservation leaves nothing on the image.

    // Counts changes that void open writers (a reformat).
    std::uint64_t generation() const { return generation_; }
    // Free clusters not reserved by a writer.
    std::uint32_t availableClusters() const { return fat_.freeCount() - reservedCount_; }
    // Clusters the root directory must grow by to take `entries` more; nullopt: no room.
    std::optional<std::uint32_t> rootGrowthFor(std::size_t entries) const { return root_.growthFor(entries); }
    std::optional<std::vector<std::uint32_t>> reserve(std::uint32_t count);
    void release(const std::vector<std::uint32_t>& clusters, std::uint64_t generation);
    bool writeData(std::uint32_t cluster, std::uint32_t offset, const std::uint8_t* data, std::size_t length,
                   std::string* error);
    // Puts the file into the FAT and the root directory: `chain` holds its clusters in
    // order (reserved, already holding the data); the short name is made valid and unique.
    // Refused, with nothing changed, when another file took the long name meanwhile.
    bool addFile(const FatNewFile& file, const std::vector<std::uint32_t>& chain, std::string* error);

private:
    FatImage(ImageFile image, const FatGeometry& geometry, FatTable fat, RootDirectory root);

    bool writeFreshVolume(std::uint32_t volumeId, std::string* error);
    // A change reaches the image in this order: a new file's data (and the zeroed clusters
    // the root directory grows by), the first FAT, the other FAT, the free count, the
    // long-name entries and last the short entry; an erase marks the short entry deleted
    // first, then its long-name entries, then frees the chain in the first FAT and the other.
    // Cut short anywhere, the change leaves at most: FATs that differ (the first is the newer
    // one), clusters in a chain that no entry reaches, long-name entries without their short
    // entry, a wrong free count. This puts those right, so that the file is there whole
    // (its short entry was written) or not at all, and says what it did in `repairs`. An image
    // whose chains show other damage is left as it is.
    bool repairCutChanges(std::uint32_t fsInfoFree, std::vector<std::string>& repairs, std::string* error);
    bool flushFat(std::string* error);
    bool writeFsInfo(std::string* error);
    std::vector<EntryNames> names() const;
    ShortName uniqueShortName(const ShortName& name) const;
    void unreserve(std::uint32_t cluster);
    // Voids the open reads of the file starting at `firstCluster`, or all of them (nullopt).
    void voidReads(std::optional<std::uint32_t> firstCluster);

    ImageFile image_;
    FatGeometry geometry_;
    FatTable fat_;
    RootDirectory root_;
    std::vector<bool> reserved_;
    std::uint32_t reservedCount_ = 0;
    std::uint32_t searchFrom_ = 2;  // where the next search for free clusters starts
    std::uint64_t generation_ = 0;
    std::vector<std::weak_ptr<ReadClaim>> reads_;
};

}  // namespace playersim

// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/fat/LostClusters.h"

#include "playersim/fat/DirectoryEntries.h"

namespace playersim {
namespace {

class ChainWalk {
public:
    ChainWalk(const ImageFile& image, const FatGeometry& geometry, const FatTable& fat)
        : image_(image), geometry_(geometry), fat_(fat), reached_(std::size_t{geometry.clusterCount} + 2, false) {}

    // Marks the chain from `first` as reached, and gives its clusters in `clusters` when
    // asked. False (`why_` set) when it does not end the way a sound chain does.
    bool walk(std::uint32_t first, std::vector<std::uint32_t>* clusters) {
        for (std::uint32_t c = first;;) {
            if (!fat_.isDataCluster(c))
                return broken("a chain runs into cluster " + std::to_string(c) + ", outside the data area");
            if (reached_[c])
                return broken("cluster " + std::to_string(c) + " is in two chains, or in a loop");
            reached_[c] = true;
            ++reachedCount_;
            if (clusters)
                clusters->push_back(c);
            const std::uint32_t next = fat_.get(c);
            if (fat_.isEndOfChain(next))
                return true;
            if (!fat_.isDataCluster(next))
                return broken("the chain through cluster " + std::to_string(c) + " runs into a free or bad entry");
            c = next;
        }
    }

    // Walks the chain of every entry among `count` up to the end mark, and the entries of
    // every folder among them in turn.
    bool walkEntries(const std::uint8_t* entries, std::size_t count) {
        std::vector<std::vector<std::uint8_t>> folders;
        if (!walkLevel(entries, count, folders))
            return false;
        // A list of folders still to read rather than recursion: a deep tree of folders
        // cannot exhaust the stack.
        while (!folders.empty()) {
            std::vector<std::uint8_t> folder = std::move(folders.back());
            folders.pop_back();
            if (!walkLevel(folder.data(), folder.size() / kDirEntryBytes, folders))
                return false;
        }
        return true;
    }

    std::vector<std::uint32_t> unreached() const {
        std::vector<std::uint32_t> lost;
        // Every cluster reached is in use; when they are all there is in use, none is lost.
        if (reachedCount_ == geometry_.clusterCount - fat_.freeCount())
            return lost;
        for (std::uint32_t c = 2; c < geometry_.clusterCount + 2; ++c) {
            const std::uint32_t value = fat_.get(c);
            if (!reached_[c] && (fat_.isDataCluster(value) || fat_.isEndOfChain(value)))
                lost.push_back(c);
        }
        return lost;
    }

    const std::string& why() const { return why_; }

private:
    bool broken(std::string why) {
        why_ = std::move(why);
        return false;
    }

    // Walks the chains of one directory's entries; the folders among them go to `folders`.
    bool walkLevel(const std::uint8_t* entries, std::size_t count, std::vector<std::vector<std::uint8_t>>& folders) {
        const bool fat32 = geometry_.fatBits == 32;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* e = entries + i * kDirEntryBytes;
            if (e[0] == kEntryEnd)
                break;
            if (e[0] == kEntryDeleted || (e[11] & 0x3F) == kAttrLongName || (e[11] & kAttrVolumeLabel))
                continue;
            if (e[0] == '.')  // a folder's "." and "..": itself and its parent
                continue;
            const std::uint32_t first = entryFirstCluster(e, fat32);
            if (first == 0)
                continue;  // an empty file
            if (!(e[11] & kAttrDirectory)) {
                if (!walk(first, nullptr))
                    return false;
                continue;
            }
            std::vector<std::uint32_t> chain;
            if (!walk(first, &chain))
                return false;
            std::vector<std::uint8_t> folder(chain.size() * geometry_.clusterBytes());
            for (std::size_t k = 0; k < chain.size(); ++k) {
                std::string error;
                if (!image_.read(geometry_.clusterOffset(chain[k]), &folder[k * geometry_.clusterBytes()],
                                 geometry_.clusterBytes(), &error))
                    return broken("a folder cannot be read: " + error);
            }
            folders.push_back(std::move(folder));
        }
        return true;
    }

    const ImageFile& image_;
    const FatGeometry& geometry_;
    const FatTable& fat_;
    std::vector<bool> reached_;
    std::uint32_t reachedCount_ = 0;
    std::string why_;
};

}  // namespace

std::optional<std::vector<std::uint32_t>> lostClusters(const ImageFile& image, const FatGeometry& geometry,
                                                       const FatTable& fat, const RootDirectory& root,
                                                       std::string* why) {
    ChainWalk chains(image, geometry, fat);
    bool sound = (geometry.fatBits != 32 || chains.walk(geometry.rootCluster, nullptr)) &&
                 chains.walkEntries(root.entries(), root.entryCount());
    if (!sound) {
        if (why)
            *why = chains.why();
        return std::nullopt;
    }
    return chains.unreached();
}

}  // namespace playersim

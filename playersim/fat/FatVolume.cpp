// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/fat/FatVolume.h"

#include "playersim/fat/FatImage.h"
#include "playersim/fat/PendingFileWriter.h"
#include "playersim/fat/StreamedFileReader.h"

#include <algorithm>

namespace playersim {
namespace {

// Implements the volume interface on top of a shared FatImage, which does the actual disk work. An
// index is a position in the list image_->files() gives at the time of the call, so one obtained
// from find() or list() may name another file, or none, once the directory has changed. Calls that
// take an index check it against a new list, then pass that entry to the image. Readers and
// writers receive their own share of the image, so they can outlive this object. The factories at
// the end wrap an image only once it has been created or opened.
class ImageFatVolume : public FatVolume {
public:
    explicit ImageFatVolume(std::shared_ptr<FatImage> image) : image_(std::move(image)) {}

    std::uint64_t totalBytes() const override {
        // Widened before multiplying: 262144 clusters of 32768 bytes are 8 GiB, which would wrap
        // to 0 in 32 bits.
        return std::uint64_t{image_->geometry().clusterCount} * clusterBytes();
    }
    std::uint64_t freeBytes() const override { return std::uint64_t{image_->freeClusters()} * clusterBytes(); }
    std::uint32_t clusterBytes() const override { return image_->geometry().clusterBytes(); }
    std::uint64_t imageBytes() const override { return image_->imageBytes(); }
    unsigned fatBits() const override { return image_->geometry().fatBits; }

    std::vector<FatFileInfo> list() const override {
        std::vector<FatFileInfo> out;
        for (auto& file : image_->files())
            out.push_back(std::move(file.info));
        return out;
    }

    std::optional<std::size_t> find(const std::array<std::uint8_t, 11>& shortName,
                                    const std::vector<std::uint16_t>& longName) const override {
        auto files = image_->files();
        for (std::size_t i = 0; i < files.size(); ++i) {
            const FatFileInfo& info = files[i].info;
            // Only the first 11 bytes of the 32-byte entry are compared; attributes, times and
            // size follow them.
            if (!std::equal(shortName.begin(), shortName.end(), info.shortEntry.begin()))
                continue;
            // With an empty `longName` the short name alone decides, and the first match in
            // directory order wins.
            if (!longName.empty() && longName != info.longName)
                continue;
            return i;
        }
        return std::nullopt;
    }

    bool readFile(std::size_t index, std::vector<std::uint8_t>& out, std::string* error) const override {
        auto files = image_->files();
        if (index >= files.size())
            return noSuchFile(error);
        return image_->readFile(files[index], out, error);
    }

    std::unique_ptr<FatFileReader> openFile(std::size_t index, std::string* error) override {
        auto files = image_->files();
        if (index >= files.size()) {
            noSuchFile(error);
            return nullptr;
        }
        // The chain is resolved before a reader exists, so a broken one fails here and not halfway
        // through the reads.
        auto chain = image_->dataChain(files[index], error);
        if (!chain)
            return nullptr;
        return std::make_unique<StreamedFileReader>(image_, std::move(*chain), files[index].info.size,
                                                    image_->claimRead(files[index]));
    }

    bool erase(std::size_t index, std::string* error) override {
        auto files = image_->files();
        if (index >= files.size())
            return noSuchFile(error);
        return image_->erase(files[index], error);
    }

    std::unique_ptr<FatFileWriter> beginFile(const FatNewFile& file, std::string* error) override {
        // Both name checks come before any cluster is reserved, so a refusal here has nothing to
        // undo.
        if (!checkLongName(file.longName, error))
            return nullptr;
        if (!image_->checkNameIsFree(file.longName, error))
            return nullptr;
        const std::uint64_t cb = clusterBytes();
        // Rounds up: 5000 bytes in 4096-byte clusters give 9095 / 4096 = 2, and an empty file
        // needs 0. In 64 bits, a size near 4 GiB cannot wrap when cb - 1 is added.
        const std::uint64_t dataClusters = (std::uint64_t{file.size} + cb - 1) / cb;
        // Directory slots needed: one short entry plus the long-name entries, so 3 for a 20-unit
        // name at 13 units per entry.
        auto growth = image_->rootGrowthFor(1 + longNameEntryCount(file.longName.size()));
        // Tests whether there is a value, not the value itself: a growth of 0 means the root has
        // room already.
        if (!growth)
            return refuse(error, "root directory is full");
        // Data and root growth draw on the same free clusters, so their sum has to fit.
        if (dataClusters + *growth > image_->availableClusters())
            return refuse(error, "not enough free space");
        auto clusters = image_->reserve(static_cast<std::uint32_t>(dataClusters));
        if (!clusters)
            return refuse(error, "not enough free space");
        auto spare = image_->reserve(*growth);
        if (!spare) {
            // No writer owns the data clusters yet, so they must be given back here or they would
            // stay reserved.
            image_->release(*clusters, image_->generation());
            return refuse(error, "not enough free space");
        }
        return std::make_unique<PendingFileWriter>(image_, file, std::move(*clusters), std::move(*spare));
    }

    bool reformat(std::string* error) override { return image_->reformat(error); }

private:
    // Returns false so that callers with a bool result can return it directly; openFile() ignores
    // it and returns null.
    static bool noSuchFile(std::string* error) {
        if (error)
            *error = "no such file";
        return false;
    }
    static std::unique_ptr<FatFileWriter> refuse(std::string* error, const char* why) {
        if (error)
            *error = why;
        return nullptr;
    }

    std::shared_ptr<FatImage> image_;
};

}  // namespace

std::unique_ptr<FatVolume> FatVolume::create(const std::string& imagePath, std::uint64_t sizeBytes,
                                             std::uint32_t clusterBytes, std::string* error) {
    auto image = FatImage::create(imagePath, sizeBytes, clusterBytes, error);
    if (!image)
        return nullptr;
    return std::make_unique<ImageFatVolume>(std::move(image));
}

std::unique_ptr<FatVolume> FatVolume::open(const std::string& imagePath, std::string* error,
                                           std::vector<std::string>* repairs) {
    auto image = FatImage::open(imagePath, error, repairs);
    if (!image)
        return nullptr;
    return std::make_unique<ImageFatVolume>(std::move(image));
}

}  // namespace playersim

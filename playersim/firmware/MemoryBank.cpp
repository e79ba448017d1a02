// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/firmware/MemoryBank.h"

#include "playersim/firmware/MemoryLimits.h"

#include "platform/UserName.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace playersim {

namespace {

// The image file's own errors name it already; those of the FAT layer do not.
std::string namingImage(const std::string& path, const std::string& error) {
    return error.find(path) != std::string::npos ? error : path + ": " + error;
}

// Why the player cannot offer a memory of this image size and cluster size, starting with
// the value at fault ("512-byte clusters; a cluster is ..."); nullopt when it can.
std::optional<std::string> offerProblem(std::uint64_t imageBytes, std::uint32_t clusterBytes) {
    if (auto why = clusterSizeProblem(clusterBytes))
        return std::to_string(clusterBytes) + "-byte clusters; " + *why;
    if (auto why = imageSizeProblem(imageBytes))
        return std::to_string(imageBytes) + " bytes; " + *why;
    return std::nullopt;
}

std::unique_ptr<FatVolume> refuse(std::string* error, const std::string& why) {
    if (error)
        *error = why;
    return nullptr;
}

}  // namespace

MemoryBank::MemoryBank(std::string folder, PlayerOptions options, Log log)
    : folder_(std::move(folder)), options_(options), log_(std::move(log)) {}

std::string MemoryBank::imagePath(Memory memory) const {
    return folder_ + (memory == Memory::Internal ? "/internal.img" : "/card.img");
}

std::unique_ptr<FatVolume> MemoryBank::openOrCreate(Memory memory, std::string* error) {
    const std::string path = imagePath(memory);
    const std::string name(memoryName(memory));
    std::error_code ec;
    // The link itself, not what it points to: a dangling link is not a missing image.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::symlink)
        return refuse(error, path + " is a symbolic link; an image must be a plain file" + platform::heldBy(path));
    if (std::filesystem::exists(path, ec)) {
        std::vector<std::string> repairs;
        auto volume = FatVolume::open(path, error, &repairs);
        if (!volume)
            return refuse(error, namingImage(path, error ? *error : std::string()));
        for (const std::string& repair : repairs)
            log_(name + ": repaired " + path + ": " + repair);
        // An image made elsewhere may have clusters or a size the program cannot use.
        if (auto why = offerProblem(volume->imageBytes(), volume->clusterBytes()))
            return refuse(error, path + " has " + *why);
        log_(name + ": using " + path + " (" + std::to_string(volume->totalBytes()) + " bytes in " +
             std::to_string(volume->clusterBytes()) + "-byte clusters, " + std::to_string(volume->freeBytes()) +
             " free)");
        return volume;
    }
    const MemoryOptions& o = memory == Memory::Internal ? options_.internal : options_.card;
    if (auto why = offerProblem(o.sizeBytes, o.clusterBytes))
        return refuse(error, "cannot make " + path + " with " + *why);
    auto volume = FatVolume::create(path, o.sizeBytes, o.clusterBytes, error);
    if (!volume)
        return refuse(error, namingImage(path, error ? *error : std::string()));
    log_(name + ": formatted new image " + path + " (" + std::to_string(o.sizeBytes) + " bytes, " +
         std::to_string(o.clusterBytes) + "-byte clusters, " + std::to_string(volume->totalBytes()) +
         " bytes of data)");
    return volume;
}

bool MemoryBank::start(std::string* error) {
    internal_ = openOrCreate(Memory::Internal, error);
    if (!internal_)
        return false;
    return !options_.cardInserted || insertCard(error);
}

FatVolume* MemoryBank::volume(Memory memory) { return memory == Memory::Internal ? internal_.get() : card_.get(); }

const FatVolume* MemoryBank::volume(Memory memory) const {
    return memory == Memory::Internal ? internal_.get() : card_.get();
}

bool MemoryBank::insertCard(std::string* error) {
    if (card_)
        return true;
    card_ = openOrCreate(Memory::Card, error);
    if (card_)
        log_("card: inserted");
    return card_ != nullptr;
}

void MemoryBank::ejectCard() {
    if (!card_)
        return;
    card_.reset();
    log_("card: ejected");
}

}  // namespace playersim

#include "playersim/firmware/MemoryBank.h"

#include <filesystem>

namespace playersim {

namespace {

// The image file's own errors name it already; those of the FAT layer do not.
std::string namingImage(const std::string& path, const std::string& error) {
    return error.find(path) != std::string::npos ? error : path + ": " + error;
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
    if (std::filesystem::exists(path, ec)) {
        auto volume = FatVolume::open(path, error);
        if (volume)
            log_(name + ": using " + path + " (" + std::to_string(volume->totalBytes()) + " bytes in " +
                 std::to_string(volume->clusterBytes()) + "-byte clusters, " + std::to_string(volume->freeBytes()) +
                 " free)");
        else if (error)
            *error = namingImage(path, *error);
        return volume;
    }
    const MemoryOptions& o = memory == Memory::Internal ? options_.internal : options_.card;
    auto volume = FatVolume::create(path, o.sizeBytes, o.clusterBytes, error);
    if (volume)
        log_(name + ": formatted new image " + path + " (" + std::to_string(o.sizeBytes) + " bytes, " +
             std::to_string(o.clusterBytes) + "-byte clusters, " + std::to_string(volume->totalBytes()) +
             " bytes of data)");
    else if (error)
        *error = namingImage(path, *error);
    return volume;
}

bool MemoryBank::start(std::string* error) {
    internal_ = openOrCreate(Memory::Internal, error);
    if (!internal_)
        return false;
    return !options_.cardInserted || insertCard(error);
}

FatVolume* MemoryBank::volume(Memory memory) {
    return memory == Memory::Internal ? internal_.get() : card_.get();
}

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

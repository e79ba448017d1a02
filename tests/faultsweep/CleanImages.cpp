// SPDX-License-Identifier: GPL-3.0-or-later
#include "CleanImages.h"

#include "support/FatImageTools.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <utility>

namespace faultsweep {

namespace {

constexpr std::size_t BootSectorBytes = 512;
constexpr std::size_t DirectoryEntryBytes = 32;
constexpr std::size_t VolumeIdAt = 39;  // FAT12/16 boot sector: 4 bytes
constexpr std::size_t VolumeIdBytes = 4;
constexpr std::size_t EntryAttributeAt = 11;
constexpr unsigned char LongNameAttribute = 0x0F;
// Bytes of a short directory entry that hold times and dates: creation (13 to 17),
// last access (18, 19), last write (22 to 25).
constexpr std::pair<std::size_t, std::size_t> EntryTimeFields[] = {{13, 7}, {22, 4}};

unsigned le16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8;
}

// `count` bytes from the start of the file, fewer at its end.
std::string readFront(std::ifstream& in, std::size_t count) {
    std::string bytes(count, '\0');
    in.clear();
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// What fsck.fat reads of the image: up to the data area for FAT12/16, else all of it.
std::string fileSystemState(const std::string& imagePath) {
    std::ifstream in(imagePath, std::ios::binary | std::ios::ate);
    const auto imageBytes = static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0));
    std::string boot = readFront(in, BootSectorBytes);
    if (boot.size() < BootSectorBytes)
        return boot;
    const unsigned bytesPerSector = le16(boot, 11);
    const unsigned reservedSectors = le16(boot, 14);
    const unsigned fats = static_cast<unsigned char>(boot[16]);
    const unsigned rootEntries = le16(boot, 17);
    const unsigned fatSectors = le16(boot, 22);
    if (bytesPerSector == 0 || fatSectors == 0)  // FAT32 (or no volume): the whole image
        return readFront(in, imageBytes);
    const std::size_t rootAt = static_cast<std::size_t>(reservedSectors + fats * fatSectors) * bytesPerSector;
    std::string state = readFront(in, std::min(rootAt + rootEntries * DirectoryEntryBytes, imageBytes));
    // The volume id and the entries' times differ from image to image and are no concern
    // of the check: left out, so that the same file system state is known again.
    std::fill_n(state.begin() + VolumeIdAt, VolumeIdBytes, '\0');
    for (std::size_t entry = rootAt; entry + DirectoryEntryBytes <= state.size(); entry += DirectoryEntryBytes) {
        if (static_cast<unsigned char>(state[entry + EntryAttributeAt]) == LongNameAttribute)
            continue;
        for (const auto& [at, count] : EntryTimeFields)
            std::fill_n(state.begin() + static_cast<std::ptrdiff_t>(entry + at), count, '\0');
    }
    return state;
}

}  // namespace

bool CleanImages::clean(const std::string& imagePath, std::string* report) {
    std::string state = fileSystemState(imagePath);
    if (knownClean_.count(state))
        return true;
    ++toolRuns_;
    const testsupport::FsckReport fsck = testsupport::fsckImage(imagePath);
    if (!fsck.clean) {
        if (report)
            *report = fsck.output;
        return false;
    }
    knownClean_.insert(std::move(state));
    return true;
}

}  // namespace faultsweep

// SPDX-License-Identifier: GPL-3.0-or-later
// playersim opening an image file of any content: the boot sector, the FAT, the root
// directory, and the repair of what a change cut short leaves. The input is the image's
// first bytes; the file is made as long as its boot sector says (zeros after the input, a
// sparse file), up to a bound, so that small inputs stand for whole volumes. An image that
// opens must list and stream its files without fault; one that was repaired must open
// again with nothing more to repair, the same files and the same free space.

#include "FuzzInput.h"
#include "playersim/fat/FatVolume.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Large enough for the smallest FAT32 volume (65525 clusters of 512 bytes), small enough
// that a volume opens quickly.
constexpr std::uint64_t MaxImageBytes = 48u << 20;
constexpr std::size_t BytesReadPerFile = 4096;

std::string imagePath;
int imageFd = -1;

void removeImage() { ::unlink(imagePath.c_str()); }

// The volume size the boot sector states, from its 16-bit or else its 32-bit sector count.
std::uint64_t statedBytes(const std::uint8_t* data, std::size_t size) {
    if (size < 36)
        return 0;
    const std::uint32_t sectors16 = data[19] | data[20] << 8;
    const std::uint32_t sectors32 =
        data[32] | data[33] << 8 | data[34] << 16 | static_cast<std::uint32_t>(data[35]) << 24;
    return std::uint64_t{sectors16 != 0 ? sectors16 : sectors32} * 512;
}

void writeImage(const std::uint8_t* data, std::size_t size) {
    std::uint64_t length = std::max<std::uint64_t>(size, statedBytes(data, size));
    if (length > MaxImageBytes)
        length = size;
    fuzzinput::require(::ftruncate(imageFd, 0) == 0, "the image file can be emptied");
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(imageFd, data + done, size - done, static_cast<off_t>(done));
        fuzzinput::require(n > 0, "the image file takes the input");
        done += static_cast<std::size_t>(n);
    }
    fuzzinput::require(::ftruncate(imageFd, static_cast<off_t>(length)) == 0, "the image file can be sized");
}

bool sameFile(const playersim::FatFileInfo& a, const playersim::FatFileInfo& b) {
    return a.shortEntry == b.shortEntry && a.longName == b.longName && a.size == b.size;
}

}  // namespace

// One scratch image for the whole run, in memory where /dev/shm is there.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
    std::string pattern = std::string(folder ? folder : "/tmp") + "/fat-image-open-fuzz-XXXXXX";
    imageFd = ::mkstemp(pattern.data());
    fuzzinput::require(imageFd >= 0, "a scratch image file can be made");
    imagePath = pattern;
    std::atexit(removeImage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeImage(data, size);
    std::string error;
    std::vector<std::string> repairs;
    auto volume = playersim::FatVolume::open(imagePath, &error, &repairs);
    if (!volume) {
        fuzzinput::require(!error.empty(), "a refused image says why");
        return 0;
    }
    for (const std::string& repair : repairs)
        fuzzinput::require(!repair.empty(), "a repair says what it did");
    fuzzinput::require(volume->freeBytes() <= volume->totalBytes(), "free space fits the volume");

    const std::vector<playersim::FatFileInfo> files = volume->list();
    std::vector<std::uint8_t> bytes(BytesReadPerFile);
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto reader = volume->openFile(i, &error);
        if (!reader)
            continue;
        fuzzinput::require(reader->size() == files[i].size, "a reader has its file's size");
        const std::size_t length = std::min<std::size_t>(bytes.size(), reader->size());
        reader->read(0, bytes.data(), length, &error);
    }
    if (repairs.empty())
        return 0;  // nothing written: a second open would read what the first did

    const std::uint64_t freeBytes = volume->freeBytes();
    volume.reset();
    std::vector<std::string> again;
    auto reopened = playersim::FatVolume::open(imagePath, &error, &again);
    fuzzinput::require(reopened != nullptr, "an image that opened opens again");
    fuzzinput::require(again.empty(), "one open repairs all there is to repair");
    fuzzinput::require(reopened->freeBytes() == freeBytes, "the repaired image has the free space its volume had");
    const std::vector<playersim::FatFileInfo> listed = reopened->list();
    fuzzinput::require(std::equal(files.begin(), files.end(), listed.begin(), listed.end(), sameFile),
                       "the repaired image lists the files its volume listed");
    return 0;
}

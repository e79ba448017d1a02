// SPDX-License-Identifier: GPL-3.0-or-later
// A change cut short at each of its writes in turn: the writes after the cut never reach
// the image (ImageFile::dropWritesAfter), as when the process is killed there. The next
// open must leave an image that fsck.fat finds clean, with the file whole or absent, and
// say what it repaired exactly when fsck.fat found something to repair.

#include "VolumeHelpers.h"
#include "playersim/fat/FatVolume.h"
#include "playersim/fat/ImageFile.h"
#include "support/FatImageTools.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using playersim::FatVolume;
using playersim::ImageFile;
using namespace fattest;
using namespace testsupport;

namespace {

struct Kind {
    const char* label;
    std::uint64_t sizeBytes;
    std::uint32_t clusterBytes;
};
// 512-byte clusters: the FAT32 root directory grows every 16 entries.
const Kind Fat12{"FAT12", 1u << 20, 512};
const Kind Fat16{"FAT16", 4u << 20, 512};
const Kind Fat32{"FAT32", 34u << 20, 512};

// The file the change adds or erases: ten clusters, three long-name entries.
const playersim::FatNewFile Changed = newFile("CHANGED MP3", "The Changed File With A Long Name.mp3", 5000);
const std::vector<std::uint8_t> ChangedData = patternBytes(5000, 99);
constexpr std::uint64_t ChangedClusters = 10;

struct Change {
    const char* label;
    Kind kind;
    // Fills the fresh volume; the image as it then is, reopened, is where each cut starts.
    std::function<void(FatVolume&)> prepare;
    bool adds;  // the change adds the file; else it erases it
};

void write(FatVolume& volume, const playersim::FatNewFile& file, unsigned seed) {
    ASSERT_EQ(writeFile(volume, file, patternBytes(file.size, seed)), "");
}

void eraseChanged(FatVolume& volume) {
    auto index = volume.find(Changed.shortName, Changed.longName);
    ASSERT_TRUE(index);
    std::string error;
    ASSERT_TRUE(volume.erase(*index, &error)) << error;
}

void applyChange(FatVolume& volume, bool adds) {
    if (adds)
        ASSERT_EQ(writeFile(volume, Changed, ChangedData), "");
    else
        eraseChanged(volume);
}

const Change Changes[] = {
    {"a new file in the place of an erased one, its data in two runs of clusters", Fat12,
     [](FatVolume& v) {
         write(v, newFile("first   mp3", "first.mp3", 1500), 1);
         // Five entries: the new file's four go where they stood, a deleted one after them.
         write(v, newFile("second  mp3", "second file whose long name takes four entries.mp3", 2000), 2);
         write(v, newFile("third   mp3", "third.mp3", 700), 3);
         std::string error;
         ASSERT_TRUE(v.erase(1, &error)) << error;
     },
     true},
    {"a new file after the last entry", Fat16, [](FatVolume& v) { write(v, newFile("first   mp3", "", 3000), 1); },
     true},
    {"a new file the root directory grows for", Fat32,
     [](FatVolume& v) {
         // Sixteen short-name entries fill the root directory's only cluster.
         for (unsigned i = 0; i < 16; ++i)
             write(v, newFile("FILE" + std::to_string(10 + i) + "  MP3", "", 100 * i), i);
     },
     true},
    {"erasing a file among others", Fat12,
     [](FatVolume& v) {
         write(v, newFile("first   mp3", "first.mp3", 1500), 1);
         ASSERT_EQ(writeFile(v, Changed, ChangedData), "");
         write(v, newFile("third   mp3", "third.mp3", 700), 3);
     },
     false},
    {"erasing a file", Fat32, [](FatVolume& v) { ASSERT_EQ(writeFile(v, Changed, ChangedData), ""); }, false},
};

std::vector<std::string> listedNames(const FatVolume& volume) {
    std::vector<std::string> names;
    for (const auto& f : volume.list())
        names.push_back(displayName(f));
    return names;
}

std::unique_ptr<FatVolume> openRepairing(const std::string& image, std::vector<std::string>& repairs) {
    std::string error;
    auto volume = FatVolume::open(image, &error, &repairs);
    EXPECT_TRUE(volume) << error;
    return volume;
}

// Writes after the first `writes` are dropped while it lives.
class WriteCut {
public:
    explicit WriteCut(std::uint64_t writes) { ImageFile::dropWritesAfter(writes); }
    ~WriteCut() { ImageFile::dropWritesAfter(std::nullopt); }
    WriteCut(const WriteCut&) = delete;
    WriteCut& operator=(const WriteCut&) = delete;
};

class FatCutChange : public ::testing::TestWithParam<Change> {};

void PrintTo(const Change& change, std::ostream* out) { *out << change.kind.label << ": " << change.label; }

TEST_P(FatCutChange, LeavesTheFileWholeOrAbsentAfterTheNextOpen) {
    const Change& change = GetParam();
    TempDir dir;
    const std::string start = dir.file("start.img"), image = dir.file("volume.img");
    {
        std::string error;
        auto volume = FatVolume::create(start, change.kind.sizeBytes, change.kind.clusterBytes, &error);
        ASSERT_TRUE(volume) << error;
        ASSERT_NO_FATAL_FAILURE(change.prepare(*volume));
    }
    const auto restart = [&] {
        std::filesystem::copy_file(start, image, std::filesystem::copy_options::overwrite_existing);
    };

    // The change uncut: its writes, and the volume before and after it.
    restart();
    std::uint64_t writes = 0;
    std::vector<std::string> namesBefore, namesAfter;
    std::uint64_t freeBefore = 0, freeAfter = 0;
    {
        std::vector<std::string> repairs;
        auto volume = openRepairing(image, repairs);
        ASSERT_TRUE(volume);
        ASSERT_EQ(repairs, std::vector<std::string>{});
        namesBefore = listedNames(*volume);
        freeBefore = volume->freeBytes();
        const std::uint64_t made = ImageFile::writesMade();
        ASSERT_NO_FATAL_FAILURE(applyChange(*volume, change.adds));
        writes = ImageFile::writesMade() - made;
        namesAfter = listedNames(*volume);
        freeAfter = volume->freeBytes();
    }
    ASSERT_NE(namesBefore, namesAfter);

    for (std::uint64_t cut = 0; cut <= writes; ++cut) {
        SCOPED_TRACE("writes that reached the image: " + std::to_string(cut) + " of " + std::to_string(writes));
        restart();
        {
            std::vector<std::string> repairs;
            auto volume = openRepairing(image, repairs);
            ASSERT_TRUE(volume);
            const WriteCut killedThere(cut);
            applyChange(*volume, change.adds);
            volume.reset();
        }
        const FsckReport cutShort = fsckImage(image);

        std::vector<std::string> repairs;
        auto volume = openRepairing(image, repairs);
        ASSERT_TRUE(volume);
        EXPECT_EQ(repairs.empty(), cutShort.clean)
            << "fsck.fat before the repair:\n"
            << cutShort.output << "repairs: " << ::testing::PrintToString(repairs);
        const FsckReport repaired = fsckImage(image);
        EXPECT_TRUE(repaired.clean) << repaired.output << "repairs: " << ::testing::PrintToString(repairs);
        EXPECT_TRUE(toolsAgree(image, *volume));

        // An added file is there only once its short entry, the last write, is; an erased
        // one is gone from the first write on, which removes its short entry.
        const bool there = change.adds ? cut == writes : cut == 0;
        EXPECT_EQ(listedNames(*volume), there == change.adds ? namesAfter : namesBefore);
        const std::uint64_t freeWith = change.adds ? freeAfter : freeBefore;
        const std::uint64_t freeWithout = change.adds ? freeBefore : freeAfter;
        if (there) {
            EXPECT_EQ(volume->freeBytes(), freeWith);
            auto index = volume->find(Changed.shortName, Changed.longName);
            ASSERT_TRUE(index);
            std::vector<std::uint8_t> back;
            std::string error;
            ASSERT_TRUE(volume->readFile(*index, back, &error)) << error;
            EXPECT_EQ(back, ChangedData);
        } else {
            // The root directory may keep the cluster it grew by, empty.
            EXPECT_TRUE(volume->freeBytes() == freeWithout ||
                        volume->freeBytes() == freeWith + ChangedClusters * change.kind.clusterBytes)
                << volume->freeBytes();
        }

        // One open puts everything right: the next finds nothing left to do.
        volume.reset();
        std::vector<std::string> again;
        ASSERT_TRUE(openRepairing(image, again));
        EXPECT_EQ(again, std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWrite, FatCutChange, ::testing::ValuesIn(Changes));

// Sets FAT16 entry `cluster` to `value` in FAT `copy` of the image's bytes.
void setFat16Entry(std::vector<std::uint8_t>& image, unsigned copy, std::uint32_t cluster, std::uint16_t value) {
    const std::size_t reserved = image[14] | image[15] << 8, fatSectors = image[22] | image[23] << 8;
    const std::size_t at = (reserved + copy * fatSectors) * 512 + cluster * 2;
    image[at] = static_cast<std::uint8_t>(value);
    image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void setBothFats(std::vector<std::uint8_t>& image, std::uint32_t cluster, std::uint16_t value) {
    setFat16Entry(image, 0, cluster, value);
    setFat16Entry(image, 1, cluster, value);
}

TEST(FatCutChange, ImagesWithDamageOfOtherKindsAreServedUnchanged) {
    TempDir dir;
    const std::string path = dir.file("volume.img");
    {
        auto volume = FatVolume::create(path, Fat16.sizeBytes, Fat16.clusterBytes, nullptr);
        ASSERT_TRUE(volume);
        write(*volume, newFile("X       MP3", "x.mp3", 1500), 1);  // clusters 2 to 4
        write(*volume, newFile("Y       MP3", "y.mp3", 1000), 2);  // clusters 5 and 6
    }
    const std::vector<std::uint8_t> sound = readFileBytes(path);

    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> spoil;
    } cases[] = {
        {"a chain that runs into a free cluster", [](auto& b) { setBothFats(b, 3, 0); }},
        {"a chain that runs into a bad cluster", [](auto& b) { setBothFats(b, 3, 0xFFF7); }},
        {"a chain that runs into another", [](auto& b) { setBothFats(b, 4, 5); }},
        {"a chain that loops", [](auto& b) { setBothFats(b, 4, 2); }},
        {"an entry whose chain starts outside the data area",
         [](auto& b) {
             const std::size_t rootEntry = (1 + 2 * (b[22] | b[23] << 8)) * 512 + 32 * 3;  // Y's short entry
             b[rootEntry + 26] = 0xF0;
             b[rootEntry + 27] = 0xFF;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> spoiled = sound;
        c.spoil(spoiled);
        // Besides, what a change cut short leaves: a chain no entry reaches, only in the
        // first FAT.
        setFat16Entry(spoiled, 0, 100, 0xFFFF);
        writeFileBytes(path, spoiled);

        std::vector<std::string> repairs;
        auto volume = openRepairing(path, repairs);
        ASSERT_TRUE(volume);
        EXPECT_EQ(repairs, std::vector<std::string>{});
        EXPECT_EQ(volume->list().size(), 2u);
        volume.reset();
        EXPECT_TRUE(readFileBytes(path) == spoiled) << "the image was changed";
    }
}

}  // namespace

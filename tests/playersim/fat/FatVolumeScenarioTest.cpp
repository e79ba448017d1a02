// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-volume scenarios run on each FAT type; after each step the image must be clean
// for fsck.fat and read the same through mtools as through the volume.

#include "VolumeHelpers.h"
#include "platform/CodePage.h"
#include "playersim/fat/FatVolume.h"
#include "support/FatImageTools.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>

using playersim::FatVolume;
using namespace fattest;
using namespace testsupport;

namespace {

struct VolumeKind {
    const char* label;
    std::uint64_t sizeBytes;
    std::uint32_t clusterBytes;
    unsigned fatBits;
};

// Small clusters keep the images small while giving each type its cluster count; the
// FAT32 root directory then grows every 16 entries.
const VolumeKind kKinds[] = {
    {"Fat12", 1u << 20, 512, 12},
    {"Fat16", 4u << 20, 512, 16},
    {"Fat32", 34u << 20, 512, 32},
};

std::string korean(const char* utf8) { return platform::utf16ToCodePage(platform::utf8ToUtf16(utf8), 949); }

struct FileCase {
    std::string shortName;  // as requested, 11 bytes
    std::string longName;   // UTF-8; empty: none
    std::uint32_t size;
};

std::vector<FileCase> sampleFiles() {
    return {
        {"SONG    MP3", "", 3000},  // short name only, several clusters
        {"A       mp3", "A.mp3", 1},
        {"abcdefghmp3", "abcdefgh.mp3", 700},                      // 12 units: one entry with its terminator
        {"abcdefghmp3", "abcdefghi.mp3", 512},                     // 13 units: one entry filled, no terminator
        {"abcdefghmp3", std::string(22, 'x') + ".mp3", 513},       // 26 units: two entries filled
        {"abcdefghmp3", std::string(23, 'y') + ".mp3", 0},         // 27 units, empty file
        {korean("노래") + "    mp3", "노래 모음 2024.mp3", 5000},  // code-page short name, Korean long name
        {"longestnmp3", std::string(251, 'z') + ".wma", 1536},     // 255 units: twenty entries
        {"voice   726", "voice recording 01.726", 2048},
    };
}

void PrintTo(const VolumeKind& kind, std::ostream* out) { *out << kind.label; }

class FatVolumeScenario : public ::testing::TestWithParam<VolumeKind> {
protected:
    std::unique_ptr<FatVolume> createVolume() {
        std::string error;
        auto volume = FatVolume::create(image, GetParam().sizeBytes, GetParam().clusterBytes, &error);
        EXPECT_TRUE(volume) << error;
        return volume;
    }
    // Writes the cases and remembers their data by display name.
    void writeAll(FatVolume& volume, const std::vector<FileCase>& cases, unsigned seed) {
        for (const FileCase& c : cases) {
            auto data = patternBytes(c.size, seed++);
            ASSERT_EQ(writeFile(volume, newFile(c.shortName, c.longName, c.size), data), "") << c.longName;
        }
    }
    void expectToolsAgree(const FatVolume& volume, const char* step) { EXPECT_TRUE(toolsAgree(image, volume)) << step; }

    testsupport::TempDir dir;
    std::string image = dir.file("volume.img");
};

TEST_P(FatVolumeScenario, FreshVolumeIsEmptyAndOfItsType) {
    auto volume = createVolume();
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->fatBits(), GetParam().fatBits);
    EXPECT_TRUE(volume->list().empty());
    // FAT32 keeps one cluster for its root directory.
    std::uint64_t rootCluster = GetParam().fatBits == 32 ? GetParam().clusterBytes : 0;
    EXPECT_EQ(volume->freeBytes() + rootCluster, volume->totalBytes());
    FsckLayout layout = fsckLayout(image);
    EXPECT_EQ(layout.fatBits, GetParam().fatBits);
    EXPECT_EQ(layout.clusters * GetParam().clusterBytes, volume->totalBytes());
    expectToolsAgree(*volume, "fresh");
}

TEST_P(FatVolumeScenario, WrittenFilesListAndReadBackByTheirNames) {
    auto volume = createVolume();
    ASSERT_TRUE(volume);
    std::uint64_t freeBefore = volume->freeBytes();
    auto cases = sampleFiles();
    writeAll(*volume, cases, 1);

    auto files = volume->list();
    ASSERT_EQ(files.size(), cases.size());
    std::uint64_t clustersUsed = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(longNameUtf8(files[i]), cases[i].longName);
        EXPECT_EQ(files[i].size, cases[i].size);
        std::vector<std::uint8_t> data;
        ASSERT_TRUE(volume->readFile(i, data, nullptr));
        EXPECT_EQ(data, patternBytes(cases[i].size, static_cast<unsigned>(i + 1))) << cases[i].longName;
        std::array<std::uint8_t, 11> shortName{};
        std::copy_n(files[i].shortEntry.begin(), 11, shortName.begin());
        EXPECT_EQ(volume->find(shortName, files[i].longName), i);
        EXPECT_EQ(volume->find(shortName, {}), i) << "the short name alone finds it";
        EXPECT_EQ(volume->find(shortName, {'n', 'o'}), std::nullopt) << "another long name does not";
        clustersUsed += (cases[i].size + GetParam().clusterBytes - 1) / GetParam().clusterBytes;
    }
    // Root growth on FAT32 uses clusters too: at least the data's clusters are gone.
    EXPECT_LE(volume->freeBytes() + clustersUsed * GetParam().clusterBytes, freeBefore);
    EXPECT_EQ(files[0].shortEntry[26] | files[0].shortEntry[27] << 8 | files[0].shortEntry[20] << 16 |
                  files[0].shortEntry[21] << 24,
              GetParam().fatBits == 32 ? 3 : 2)
        << "the first file starts at the first free data cluster";
    EXPECT_EQ(files[5].shortEntry[26] | files[5].shortEntry[27] << 8, 0) << "an empty file has no cluster";
    expectToolsAgree(*volume, "after writing");
}

TEST_P(FatVolumeScenario, EraseFreesClustersAndHolesAreReused) {
    auto volume = createVolume();
    ASSERT_TRUE(volume);
    auto cases = sampleFiles();
    writeAll(*volume, cases, 1);
    std::uint64_t freeBefore = volume->freeBytes();

    // Erase the Korean file and the first one; a bigger file then fills the holes in pieces.
    auto files = volume->list();
    std::string korean = longNameUtf8(files[6]);
    ASSERT_TRUE(volume->erase(6, nullptr));
    ASSERT_TRUE(volume->erase(0, nullptr));
    auto roundUp = [&](std::uint64_t n) {
        return (n + GetParam().clusterBytes - 1) / GetParam().clusterBytes * GetParam().clusterBytes;
    };
    EXPECT_EQ(volume->freeBytes(), freeBefore + roundUp(5000) + roundUp(3000));
    expectToolsAgree(*volume, "after erasing");
    for (const auto& f : volume->list())
        EXPECT_NE(longNameUtf8(f), korean);

    auto data = patternBytes(20000, 99);
    ASSERT_EQ(writeFile(*volume, newFile("fragmenmp3", "fragmented file.mp3", 20000), data), "");
    auto after = volume->list();
    ASSERT_EQ(after.size(), cases.size() - 1);
    // The new file needs three entries: the first file's one slot is too small, the
    // Korean file's three fit, so it stands where that file stood.
    EXPECT_EQ(longNameUtf8(after[5]), "fragmented file.mp3");
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(volume->readFile(5, back, nullptr));
    EXPECT_EQ(back, data);
    expectToolsAgree(*volume, "after reusing holes");

    // Erasing everything gives back every cluster the files held.
    while (!volume->list().empty())
        ASSERT_TRUE(volume->erase(volume->list().size() - 1, nullptr));
    std::uint64_t rootGrowth = volume->totalBytes() - volume->freeBytes();
    EXPECT_EQ(rootGrowth % GetParam().clusterBytes, 0u);
    if (GetParam().fatBits != 32) {
        EXPECT_EQ(rootGrowth, 0u);
    }
    expectToolsAgree(*volume, "after erasing all");
}

TEST_P(FatVolumeScenario, StreamedReadFollowsAFragmentedChainUntilItsFileIsErased) {
    auto volume = createVolume();
    ASSERT_TRUE(volume);
    writeAll(*volume, sampleFiles(), 1);
    ASSERT_TRUE(volume->erase(6, nullptr));
    ASSERT_TRUE(volume->erase(0, nullptr));
    const auto data = patternBytes(20000, 99);
    ASSERT_EQ(writeFile(*volume, newFile("fragmenmp3", "fragmented file.mp3", 20000), data), "");
    auto indexOf = [&](const std::string& name) {
        const auto files = volume->list();
        for (std::size_t i = 0; i < files.size(); ++i)
            if (longNameUtf8(files[i]) == name)
                return i;
        return files.size();
    };

    std::string error;
    auto reader = volume->openFile(indexOf("fragmented file.mp3"), &error);
    ASSERT_TRUE(reader) << error;
    EXPECT_EQ(reader->size(), data.size());
    // Pieces that never line up with clusters, across the holes the file was written into.
    std::vector<std::uint8_t> back(data.size());
    for (std::size_t at = 0, piece = 1; at < data.size(); at += piece, piece = piece * 7 % 9973 + 1) {
        piece = std::min(piece, data.size() - at);
        ASSERT_TRUE(reader->read(at, back.data() + at, piece, &error)) << error;
    }
    EXPECT_EQ(back, data);

    // Erasing another file leaves the reader be; erasing its own file voids it.
    ASSERT_TRUE(volume->erase(indexOf("A.mp3"), nullptr));
    EXPECT_TRUE(reader->read(0, back.data(), back.size(), &error)) << error;
    ASSERT_TRUE(volume->erase(indexOf("fragmented file.mp3"), nullptr));
    EXPECT_FALSE(reader->read(0, back.data(), 1, &error));
}

TEST_P(FatVolumeScenario, ReopenedVolumeShowsTheSameFiles) {
    std::vector<playersim::FatFileInfo> before;
    std::uint64_t freeBefore = 0;
    {
        auto volume = createVolume();
        ASSERT_TRUE(volume);
        writeAll(*volume, sampleFiles(), 1);
        ASSERT_TRUE(volume->erase(2, nullptr));
        before = volume->list();
        freeBefore = volume->freeBytes();
    }
    std::string error;
    auto volume = FatVolume::open(image, &error);
    ASSERT_TRUE(volume) << error;
    EXPECT_EQ(volume->fatBits(), GetParam().fatBits);
    EXPECT_EQ(volume->clusterBytes(), GetParam().clusterBytes);
    EXPECT_EQ(volume->freeBytes(), freeBefore);
    auto after = volume->list();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].shortEntry, before[i].shortEntry);
        EXPECT_EQ(after[i].longName, before[i].longName);
    }
    // The reopened volume goes on writing where the first left off.
    ASSERT_EQ(writeFile(*volume, newFile("after   txt", "after reopening.txt", 4000), patternBytes(4000, 7)), "");
    expectToolsAgree(*volume, "after reopening");
}

TEST_P(FatVolumeScenario, ReformatEmptiesTheVolumeKeepingItsLayout) {
    auto volume = createVolume();
    ASSERT_TRUE(volume);
    std::uint64_t total = volume->totalBytes(), freeFresh = volume->freeBytes();
    writeAll(*volume, sampleFiles(), 1);
    std::string error;
    ASSERT_TRUE(volume->reformat(&error)) << error;
    EXPECT_TRUE(volume->list().empty());
    EXPECT_EQ(volume->totalBytes(), total);
    EXPECT_EQ(volume->freeBytes(), freeFresh);
    EXPECT_EQ(volume->fatBits(), GetParam().fatBits);
    expectToolsAgree(*volume, "after reformat");
    ASSERT_EQ(writeFile(*volume, newFile("new     mp3", "new.mp3", 1000), patternBytes(1000, 3)), "");
    expectToolsAgree(*volume, "writing after reformat");
    volume.reset();  // an image is open once at a time
    auto reopened = FatVolume::open(image, &error);
    ASSERT_TRUE(reopened) << error;
    EXPECT_EQ(reopened->list().size(), 1u);
}

TEST_P(FatVolumeScenario, DroppedWriterLeavesNoTrace) {
    auto volume = createVolume();
    ASSERT_TRUE(volume);
    writeAll(*volume, {sampleFiles()[0]}, 1);
    std::uint64_t freeBefore = volume->freeBytes();
    {
        std::string error;
        auto writer = volume->beginFile(newFile("dropped mp3", "dropped.mp3", 10000), &error);
        ASSERT_TRUE(writer) << error;
        auto half = patternBytes(5000, 5);
        ASSERT_TRUE(writer->append(half.data(), half.size(), &error)) << error;
        EXPECT_EQ(writer->written(), 5000u);
    }
    EXPECT_EQ(volume->list().size(), 1u);
    EXPECT_EQ(volume->freeBytes(), freeBefore);
    expectToolsAgree(*volume, "after dropping a writer");
    // Its reservation is gone too: the whole free space can be taken again.
    auto all = patternBytes(static_cast<std::size_t>(volume->freeBytes()), 8);
    ASSERT_EQ(writeFile(*volume, newFile("all     bin", "", static_cast<std::uint32_t>(all.size())), all), "");
    EXPECT_EQ(volume->freeBytes(), 0u);
    expectToolsAgree(*volume, "after filling");
    volume.reset();  // an image is open once at a time
    auto reopened = FatVolume::open(image, nullptr);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->freeBytes(), 0u);
}

TEST_P(FatVolumeScenario, FullVolumeRefusesTheNextFileCleanly) {
    auto volume = createVolume();
    ASSERT_TRUE(volume);
    auto fill = patternBytes(static_cast<std::size_t>(volume->freeBytes()) - 100, 4);
    ASSERT_EQ(writeFile(*volume, newFile("fill    bin", "fill.bin", static_cast<std::uint32_t>(fill.size())), fill),
              "");
    EXPECT_EQ(volume->freeBytes(), 0u);

    std::string error;
    EXPECT_FALSE(volume->beginFile(newFile("one     bin", "one.bin", 1), &error));
    EXPECT_FALSE(error.empty());
    // Empty files need no cluster while the root directory has room; on FAT32 the root
    // would have to grow, which the full volume refuses just as cleanly.
    std::size_t accepted = 0;
    for (int i = 0; i < 40; ++i) {
        std::string name = "empty file number " + std::to_string(i) + ".txt";
        std::string outcome = writeFile(*volume, newFile("empty   txt", name, 0), {});
        if (!outcome.empty()) {
            EXPECT_EQ(GetParam().fatBits, 32u) << outcome;
            break;
        }
        ++accepted;
    }
    EXPECT_GT(accepted, 0u);
    EXPECT_EQ(volume->list().size(), 1 + accepted);
    expectToolsAgree(*volume, "full volume");
}

TEST_P(FatVolumeScenario, DatesAndTimesGoIntoTheEntry) {
    auto volume = createVolume();
    ASSERT_TRUE(volume);
    auto file = newFile("dated   mp3", "dated.mp3", 10);
    file.date = 0x3939;  // 2008-09-25
    file.time = 0x3920;  // 07:09:00
    ASSERT_EQ(writeFile(*volume, file, patternBytes(10, 1)), "");
    const auto e = volume->list().at(0).shortEntry;
    for (std::size_t at : {16u, 18u, 24u})
        EXPECT_EQ(e[at] | e[at + 1] << 8, 0x3939) << "date at " << at;
    for (std::size_t at : {14u, 22u})
        EXPECT_EQ(e[at] | e[at + 1] << 8, 0x3920) << "time at " << at;
    EXPECT_NE(mdirLine(image, "dated.mp3").find("2008-09-25   7:09"), std::string::npos)
        << mdirLine(image, "dated.mp3");
}

INSTANTIATE_TEST_SUITE_P(Types, FatVolumeScenario, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<VolumeKind>& kind) {
                             return std::string(kind.param.label);
                         });

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// What a volume refuses, and that a refusal leaves the volume as it was.

#include "VolumeHelpers.h"
#include "playersim/fat/FatVolume.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using playersim::FatNewFile;
using playersim::FatVolume;
using namespace fattest;

namespace {

// Checks where FatVolume says no: to names, sizes and directory entries that do not fit, and to
// writers used out of order or after a reformat. A test calls create first, since the sizes it
// passes decide the FAT type and so whether the root directory is fixed or can grow. It then opens
// writers with beginFile, or stores whole files through writeFile, whose empty result means
// success. Listing and free space are compared around the refusals, and the outside tools then
// read the same image.
class FatRefusal : public ::testing::Test {
protected:
    void create(std::uint64_t size, std::uint32_t cluster) {
        std::string error;
        volume = FatVolume::create(image, size, cluster, &error);
        ASSERT_TRUE(volume) << error;
    }
    void expectToolsAgree() { EXPECT_TRUE(toolsAgree(image, *volume)); }

    // The order of these members matters: image is built from dir, and destruction runs backwards,
    // so the volume is gone before the directory that holds its image.
    testsupport::TempDir dir;
    std::string image = dir.file("refusals.img");
    std::unique_ptr<FatVolume> volume;
};

TEST_F(FatRefusal, NewFilesThatCannotBeStored) {
    create(1 << 20, 1024);
    ASSERT_EQ(writeFile(*volume, newFile("keep    mp3", "keep.mp3", 3000), patternBytes(3000, 1)), "");
    const std::uint64_t freeBefore = volume->freeBytes();

    // Puts the unit at index 1, so a slash gives b/ad.mp3. Between ordinary units a zero cannot
    // pass for the name's terminator, nor 0xFFFF for the filler behind it.
    auto withUnit = [](std::uint16_t unit) {
        FatNewFile f = newFile("bad     mp3", "bad.mp3", 10);
        f.longName.insert(f.longName.begin() + 1, unit);
        return f;
    };
    // The first row has 252 + 4 = 256 units, one more than a long name may have. The free-space
    // row is one byte over, which already calls for one more cluster than there is.
    struct Case {
        const char* what;
        FatNewFile file;
    } cases[] = {
        {"long name of 256 units", newFile("long    mp3", std::string(252, 'n') + ".mp3", 10)},
        {"slash", withUnit('/')},
        {"backslash", withUnit('\\')},
        {"colon", withUnit(':')},
        {"star", withUnit('*')},
        {"question mark", withUnit('?')},
        {"quote", withUnit('"')},
        {"less than", withUnit('<')},
        {"greater than", withUnit('>')},
        {"bar", withUnit('|')},
        {"control character", withUnit(0x01)},
        {"terminating zero inside the name", withUnit(0x0000)},
        {"filler unit 0xFFFF inside the name", withUnit(0xFFFF)},
        {"larger than the free space", newFile("big     mp3", "big.mp3", static_cast<std::uint32_t>(freeBefore) + 1)},
        {"far larger than the volume", newFile("huge    mp3", "huge.mp3", 0xFFFFFFFF)},
    };
    for (const Case& c : cases) {
        // A fresh string for each row, so that a message left by the row before cannot hide a
        // missing one.
        std::string error;
        EXPECT_FALSE(volume->beginFile(c.file, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_EQ(volume->list().size(), 1u);
    EXPECT_EQ(volume->freeBytes(), freeBefore);
    // Exactly the free space is still accepted.
    ASSERT_EQ(writeFile(*volume, newFile("rest    bin", "rest.bin", static_cast<std::uint32_t>(freeBefore)),
                        patternBytes(freeBefore, 2)),
              "");
    expectToolsAgree();
}

TEST_F(FatRefusal, FullFixedRootDirectory) {
    create(1 << 20, 512);  // FAT12: a fixed root of 512 entries
    // Without a long name a file takes one entry, and with size 0 no cluster, so the directory
    // fills up while the data area stays empty.
    for (int i = 0; i < 511; ++i) {
        char name[12];
        std::snprintf(name, sizeof name, "F%07dBIN", i);
        ASSERT_EQ(writeFile(*volume, newFile(name, "", 0), {}), "") << i;
    }
    std::string error;
    // One entry left: a file with a long name needs two.
    EXPECT_FALSE(volume->beginFile(newFile("named   txt", "named.txt", 0), &error));
    // The refusal comes from beginFile and must not use up the remaining entry, which last.txt
    // gets next.
    EXPECT_EQ(error, "root directory is full");
    ASSERT_EQ(writeFile(*volume, newFile("last    txt", "", 0), {}), "");
    EXPECT_FALSE(volume->beginFile(newFile("over    txt", "", 0), &error));
    EXPECT_EQ(volume->list().size(), 512u);
    expectToolsAgree();
}

TEST_F(FatRefusal, Fat32RootDirectoryGrowsClusterByCluster) {
    create(34 << 20, 512);  // FAT32 with 16 entries per root cluster
    ASSERT_EQ(volume->fatBits(), 32u);
    const std::uint64_t freeFresh = volume->freeBytes();
    for (int i = 0; i < 30; ++i) {
        // 36 or 37 units, at 13 to an entry, make three long-name entries; the short entry is the
        // fourth.
        std::string longName = "a growing root directory, file " + std::to_string(i) + ".txt";  // 4 entries
        ASSERT_EQ(writeFile(*volume, newFile("grow    txt", longName, 0), {}), "") << i;
    }
    // 30 files of 4 entries fill 120 entries: 8 clusters, 7 of them added.
    EXPECT_EQ(freeFresh - volume->freeBytes(), 7u * 512);
    EXPECT_EQ(volume->list().size(), 30u);
    expectToolsAgree();
    volume.reset();  // an image is open once at a time
    auto reopened = FatVolume::open(image, nullptr);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->list().size(), 30u);
}

TEST_F(FatRefusal, WriterTakesExactlyTheDeclaredSize) {
    create(1 << 20, 1024);
    std::string error;
    auto writer = volume->beginFile(newFile("exact   bin", "exact.bin", 3000), &error);
    ASSERT_TRUE(writer) << error;
    auto data = patternBytes(3001, 4);
    // A refused append must take none of its bytes: the 2000 and 1000 that follow add up to
    // exactly 3000 and still have to fit. The early commit between them is likewise refused
    // without ending the writer.
    EXPECT_FALSE(writer->append(data.data(), 3001, &error)) << "more than the size";
    ASSERT_TRUE(writer->append(data.data(), 2000, &error)) << error;
    EXPECT_FALSE(writer->commit(&error)) << "short of the size";
    EXPECT_TRUE(volume->list().empty());
    ASSERT_TRUE(writer->append(data.data() + 2000, 1000, &error)) << error;
    ASSERT_TRUE(writer->commit(&error)) << error;
    EXPECT_FALSE(writer->commit(&error)) << "a second commit";
    EXPECT_FALSE(writer->append(data.data(), 1, &error)) << "data after commit";
    ASSERT_EQ(volume->list().size(), 1u);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(volume->readFile(0, back, &error)) << error;
    EXPECT_EQ(back, std::vector<std::uint8_t>(data.begin(), data.begin() + 3000));
    expectToolsAgree();
}

TEST_F(FatRefusal, ReformatVoidsOpenWriters) {
    create(1 << 20, 1024);
    std::string error;
    auto writer = volume->beginFile(newFile("before  bin", "before.bin", 100), &error);
    ASSERT_TRUE(writer) << error;
    ASSERT_TRUE(volume->reformat(&error)) << error;
    auto data = patternBytes(100, 1);
    EXPECT_FALSE(writer->append(data.data(), data.size(), &error));
    EXPECT_FALSE(writer->commit(&error));
    // A writer begun after the format works, and the void one going away leaves it be.
    auto next = volume->beginFile(newFile("after   bin", "after.bin", 100), &error);
    ASSERT_TRUE(next) << error;
    // Dropped only now, with next already open: if the void writer gave back clusters on its way
    // out, they could be ones that next has been given since.
    writer.reset();
    ASSERT_TRUE(next->append(data.data(), data.size(), &error)) << error;
    ASSERT_TRUE(next->commit(&error)) << error;
    EXPECT_EQ(volume->list().size(), 1u);
    expectToolsAgree();
}

// Each file needs 5 clusters (5000 / 1024, rounded up). Both writers are open before either has
// data, so what the first was promised must be kept from the second.
TEST_F(FatRefusal, TwoWritersOpenAtOnceDoNotShareClusters) {
    create(1 << 20, 1024);
    std::string error;
    auto first = volume->beginFile(newFile("first   bin", "first.bin", 5000), &error);
    auto second = volume->beginFile(newFile("second  bin", "second.bin", 5000), &error);
    ASSERT_TRUE(first && second) << error;
    auto a = patternBytes(5000, 1), b = patternBytes(5000, 2);
    ASSERT_TRUE(second->append(b.data(), b.size(), &error)) << error;
    // Written after b, so a cluster held by both would show as damage in b.
    ASSERT_TRUE(first->append(a.data(), a.size(), &error)) << error;
    ASSERT_TRUE(second->commit(&error)) << error;
    ASSERT_TRUE(first->commit(&error)) << error;
    std::vector<std::uint8_t> back;
    // The listing follows the commits, not the calls of beginFile, so index 0 is the second
    // writer's file.
    ASSERT_TRUE(volume->readFile(0, back, &error));
    EXPECT_EQ(back, b);
    ASSERT_TRUE(volume->readFile(1, back, &error));
    EXPECT_EQ(back, a);
    expectToolsAgree();
}

TEST_F(FatRefusal, WriterOutlivesItsVolumeObject) {
    create(1 << 20, 1024);
    std::string error;
    auto writer = volume->beginFile(newFile("late    bin", "late.bin", 100), &error);
    ASSERT_TRUE(writer) << error;
    // From here on the writer alone keeps the image open, and append and commit must work without
    // the object that made it.
    volume.reset();
    auto data = patternBytes(100, 3);
    ASSERT_TRUE(writer->append(data.data(), data.size(), &error)) << error;
    ASSERT_TRUE(writer->commit(&error)) << error;
    writer.reset();  // the image stays open until its last writer goes
    volume = FatVolume::open(image, &error);
    ASSERT_TRUE(volume) << error;
    EXPECT_EQ(volume->list().size(), 1u);
    expectToolsAgree();
}

}  // namespace

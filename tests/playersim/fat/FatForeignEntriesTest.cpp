// SPDX-License-Identifier: GPL-3.0-or-later
// Entries the volume did not write itself: what mtools adds to an image (label, folder,
// files with its own long names) and long-name entries that no longer fit their file, which
// opening the image marks deleted.

#include "VolumeHelpers.h"
#include "playersim/fat/FatVolume.h"
#include "support/FatImageTools.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using playersim::FatVolume;
using namespace fattest;
using namespace testsupport;

namespace {

TEST(FatForeignEntries, ImagesChangedByMtoolsListTheirFilesOnly) {
    struct Kind {
        const char* label;
        std::uint64_t size;
        std::uint32_t cluster;
    } kinds[] = {{"FAT12", 1 << 20, 512}, {"FAT16", 4 << 20, 512}, {"FAT32", 34 << 20, 512}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.label);
        testsupport::TempDir dir;
        std::string image = dir.file("v.img");
        {
            auto volume = FatVolume::create(image, k.size, k.cluster, nullptr);
            ASSERT_TRUE(volume);
            ASSERT_EQ(writeFile(*volume, newFile("ours    mp3", "ours.mp3", 1500), patternBytes(1500, 1)), "");
        }
        auto theirs = patternBytes(2500, 2);
        std::string source = dir.file("source.txt");
        writeFileBytes(source, theirs);
        std::string img = shellQuote(image);
        ASSERT_EQ(runTool("mlabel -i " + img + " ::PLAYER").status, 0);
        ASSERT_EQ(runTool("mmd -i " + img + " ::Folder").status, 0);
        ToolResult copy = runTool("mcopy -i " + img + " " + shellQuote(source) + " '::Written By Mtools.txt'");
        ASSERT_EQ(copy.status, 0) << copy.output;

        // Put a file into the folder too: its clusters are reached through the folder's.
        copy = runTool("mcopy -i " + img + " " + shellQuote(source) + " '::Folder/Inside The Folder.txt'");
        ASSERT_EQ(copy.status, 0) << copy.output;

        std::string error;
        std::vector<std::string> repairs;
        auto volume = FatVolume::open(image, &error, &repairs);
        ASSERT_TRUE(volume) << error;
        EXPECT_EQ(repairs, std::vector<std::string>{}) << "nothing to repair on a sound image";
        auto files = volume->list();
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(longNameUtf8(files[0]), "ours.mp3");
        EXPECT_EQ(longNameUtf8(files[1]), "Written By Mtools.txt");
        std::vector<std::uint8_t> back;
        ASSERT_TRUE(volume->readFile(1, back, &error)) << error;
        EXPECT_EQ(back, theirs);

        // Going on with our own changes keeps the image sound for both tools. The new
        // file's three entries do not fit where ours.mp3 stood, so it goes last; its
        // short name clashes with the one mtools made up.
        ASSERT_EQ(storedShortName(files[1]), "WRITTE~1TXT");
        ASSERT_TRUE(volume->erase(0, &error)) << error;
        ASSERT_EQ(writeFile(*volume, newFile("writte~1txt", "Ours After Mtools.txt", 10), patternBytes(10, 3)), "");
        EXPECT_EQ(storedShortName(volume->list()[1]), "WRITTE~2TXT");
        EXPECT_EQ(fsckFindings(image), std::vector<std::string>{});
        EXPECT_EQ(mdirNames(image),
                  (std::vector<std::string>{"Folder/", "Written By Mtools.txt", "Ours After Mtools.txt"}));
    }
}

// Offset of the fixed root directory, from the boot sector of a FAT12/16 image.
std::uint64_t rootOffset(std::fstream& image) {
    std::uint8_t boot[512];
    image.seekg(0);
    image.read(reinterpret_cast<char*>(boot), sizeof boot);
    std::uint64_t reserved = boot[14] | boot[15] << 8, fats = boot[16], fatSectors = boot[22] | boot[23] << 8;
    return (reserved + fats * fatSectors) * 512;
}

TEST(FatForeignEntries, LongNamesThatDoNotBelongToTheirFileAreIgnored) {
    testsupport::TempDir dir;
    std::string image = dir.file("v.img");
    {
        auto volume = FatVolume::create(image, 4 << 20, 512, nullptr);
        ASSERT_TRUE(volume);
        ASSERT_EQ(writeFile(*volume, newFile("broken  mp3", "checksum no longer matches.mp3", 10), patternBytes(10, 1)),
                  "");
        ASSERT_EQ(writeFile(*volume, newFile("headlessmp3", "a sequence without its first entry.mp3", 10),
                            patternBytes(10, 2)),
                  "");
        ASSERT_EQ(writeFile(*volume, newFile("intact  mp3", "intact.mp3", 10), patternBytes(10, 3)), "");
    }
    {
        std::fstream f(image, std::ios::in | std::ios::out | std::ios::binary);
        std::uint64_t root = rootOffset(f);
        // Entries: 3 long + BROKEN, 3 long + HEADLESS, 1 long + INTACT.
        f.seekp(static_cast<std::streamoff>(root + 3 * 32));
        f.put('C');  // BROKEN becomes CROKEN: the checksum of its long name no longer matches
        f.seekp(static_cast<std::streamoff>(root + 4 * 32));
        f.put(static_cast<char>(0xE5));  // the first entry of HEADLESS's long name is gone
    }
    std::string error;
    std::vector<std::string> repairs;
    auto volume = FatVolume::open(image, &error, &repairs);
    ASSERT_TRUE(volume) << error;
    // The long-name entries of no file are marked deleted, as fsck.fat would.
    EXPECT_EQ(repairs, std::vector<std::string>{"marked 5 long-name entries deleted that belonged to no file "
                                                "(root directory entries 0 to 6)"});
    EXPECT_EQ(fsckFindings(image), std::vector<std::string>{});
    auto files = volume->list();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(storedShortName(files[0]), "CROKEN  MP3");
    EXPECT_TRUE(files[0].longName.empty());
    EXPECT_EQ(storedShortName(files[1]), "HEADLESSMP3");
    EXPECT_TRUE(files[1].longName.empty());
    EXPECT_EQ(longNameUtf8(files[2]), "intact.mp3");
    EXPECT_EQ(volume->find({'C', 'R', 'O', 'K', 'E', 'N', ' ', ' ', 'M', 'P', '3'}, {}), 0u);
}

}  // namespace

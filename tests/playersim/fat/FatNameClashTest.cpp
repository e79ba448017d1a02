// SPDX-License-Identifier: GPL-3.0-or-later
// Every name leads to one entry: a new long name may be no other entry's long or short
// name, and a new short name steps past the other entries' long names as it steps past
// their short names, ASCII case ignored both ways. mcopy looks a name up among long and
// short names alike, so it must find, under each name of each file, that very file.

#include "VolumeHelpers.h"
#include "playersim/fat/FatVolume.h"
#include "support/FatImageTools.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using playersim::FatVolume;
using namespace fattest;

namespace {

constexpr std::uint64_t kVolumeBytes = 2u << 20;
constexpr std::uint32_t kClusterBytes = 1024;
constexpr std::uint32_t kFileBytes = 100;

const std::string kTakenByShortName =
    "refused: a file of that name exists: PLAYLIST.MP3 is the short name of another file";
const std::string kTakenByLongName = "refused: a file of that name exists";

class FatNameClash : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        volume = FatVolume::create(image, kVolumeBytes, kClusterBytes, &error);
        ASSERT_TRUE(volume) << error;
    }
    // Writes a file whose bytes are its own; the stored short name, or why it was refused.
    std::string store(const std::string& requested, const std::string& longName) {
        std::string outcome =
            writeFile(*volume, newFile(requested, longName, kFileBytes), patternBytes(kFileBytes, ++files));
        if (!outcome.empty())
            return outcome;
        return storedShortName(volume->list().back());
    }
    void expectEachNameLeadsToItsFile() {
        EXPECT_TRUE(toolsAgree(image, *volume));
        EXPECT_TRUE(everyNameReadsItsOwnFile(image, *volume));
    }

    testsupport::TempDir dir;
    std::string image = dir.file("clash.img");
    std::unique_ptr<FatVolume> volume;
    unsigned files = 0;
};

TEST_F(FatNameClash, ALongNameAnotherFileGoesByIsRefused) {
    ASSERT_EQ(store("playlistmp3", "playlist_track_1.mp3"), "PLAYLISTMP3");
    ASSERT_EQ(store("readme     ", "read me first"), "README     ");
    ASSERT_EQ(store("other   mp3", "Song.mp3"), "OTHER   MP3");
    struct Case {
        const char* what;
        std::string longName;
        std::string outcome;
    } cases[] = {
        {"another file's short name", "PLAYLIST.MP3", kTakenByShortName},
        {"another file's short name in other case", "playlist.Mp3", kTakenByShortName},
        {"a short name without extension, shown without a dot", "Readme",
         "refused: a file of that name exists: README is the short name of another file"},
        {"another file's long name", "playlist_track_1.mp3", kTakenByLongName},
        {"another file's long name in other case", "SONG.MP3", kTakenByLongName},
        // Names that only look alike are free.
        {"a short name without its dot", "PLAYLISTMP3", "NEW     MP3"},
        {"a short name's base alone", "PLAYLIST", "NEW~1   MP3"},
        {"a short name with a shorter extension", "PLAYLIST.MP", "NEW~2   MP3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store("new     mp3", c.longName), c.outcome) << c.what;
    EXPECT_EQ(volume->list().size(), 6u);
    expectEachNameLeadsToItsFile();
}

TEST_F(FatNameClash, ANewShortNameStepsPastOtherFilesLongNames) {
    ASSERT_EQ(store("other   mp3", "PLAYLIST.MP3"), "OTHER   MP3");
    ASSERT_EQ(store("otherb  mp3", "playli~1.mp3"), "OTHERB  MP3");
    ASSERT_EQ(store("other   txt", "notes"), "OTHER   TXT");
    struct Case {
        const char* what;
        std::string requested;
        std::string longName;
        std::string stored;
    } cases[] = {
        {"the name and its first tail are long names", "playlistmp3", "playlist_track_1.mp3", "PLAYLI~2MP3"},
        {"the next file takes the next tail", "PLAYLISTMP3", "playlist_track_2.mp3", "PLAYLI~3MP3"},
        {"a name without extension, long name in other case", "notes      ", "notes of the day", "NOTES~1    "},
        {"its own long name is no clash", "song    mp3", "song.mp3", "SONG    MP3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store(c.requested, c.longName), c.stored) << c.what;
    expectEachNameLeadsToItsFile();
}

TEST_F(FatNameClash, AFolderNameIsTakenTheLabelIsNot) {
    volume.reset();  // mtools changes the image while nothing else has it open
    const std::string quoted = testsupport::shellQuote(image);
    ASSERT_EQ(testsupport::runTool("mlabel -i " + quoted + " ::PLAYER").status, 0);
    ASSERT_EQ(testsupport::runTool("mmd -i " + quoted + " ::Music").status, 0);
    std::string error;
    volume = FatVolume::open(image, &error);
    ASSERT_TRUE(volume) << error;

    EXPECT_EQ(store("new     mp3", "MUSIC"), "refused: a folder of that name exists");
    EXPECT_EQ(store("music      ", "music box.mp3"), "MUSIC~1    ");
    // The label names no file: a file may go by its text. Its short name still keeps
    // clear of the label's, as every short name does.
    EXPECT_EQ(store("player     ", "player"), "PLAYER~1   ");
    EXPECT_EQ(testsupport::mdirNames(image), (std::vector<std::string>{"Music/", "music box.mp3", "player"}));
    EXPECT_EQ(testsupport::fsckFindings(image), std::vector<std::string>{});
    EXPECT_TRUE(everyNameReadsItsOwnFile(image, *volume));
}

TEST_F(FatNameClash, OfTwoWritersOfOneNameOnlyTheFirstToCommitMakesAFile) {
    std::string error;
    auto first = volume->beginFile(newFile("song    mp3", "Song.mp3", kFileBytes), &error);
    auto second = volume->beginFile(newFile("other   mp3", "SONG.MP3", kFileBytes), &error);
    ASSERT_TRUE(first && second) << error;
    const auto a = patternBytes(kFileBytes, 1), b = patternBytes(kFileBytes, 2);
    ASSERT_TRUE(first->append(a.data(), a.size(), &error)) << error;
    ASSERT_TRUE(second->append(b.data(), b.size(), &error)) << error;
    ASSERT_TRUE(first->commit(&error)) << error;
    EXPECT_FALSE(second->commit(&error));
    EXPECT_EQ(error, "a file of that name exists");
    second.reset();

    ASSERT_EQ(volume->list().size(), 1u);
    EXPECT_EQ(volume->freeBytes(), volume->totalBytes() - kClusterBytes);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(volume->readFile(0, back, &error)) << error;
    EXPECT_EQ(back, a);
    expectEachNameLeadsToItsFile();
}

}  // namespace

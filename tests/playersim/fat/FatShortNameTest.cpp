// SPDX-License-Identifier: GPL-3.0-or-later
// Stored short names: the requested bytes made valid, and unique through numeric tails.
// Each table ends with fsck.fat and mtools reading the volume, since a stored name
// either tool rejects, or a long name whose checksum does not match it, shows there.

#include "VolumeHelpers.h"
#include "platform/CodePage.h"
#include "playersim/fat/FatVolume.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using playersim::FatVolume;
using namespace fattest;

namespace {

// Feeds 11-byte names, 8 for the base and 3 for the extension, to a fresh volume and compares the
// bytes it stored. The store helper writes a one-byte file under the requested name and reads the
// short name back from the end of the listing. Names stay in the volume for the rest of a test, so
// the outcome of a row can depend on the rows before it. This helper builds strings from byte
// values, zeros included, which a plain literal would cut short.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

class FatShortName : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        volume = FatVolume::create(image, 2 << 20, 1024, &error);
        ASSERT_TRUE(volume) << error;
    }
    // Writes a one-byte file and returns the short name it was stored under.
    std::string store(const std::string& requested, const std::string& longName) {
        std::string outcome = writeFile(*volume, newFile(requested, longName, 1), patternBytes(1, 1));
        // A refusal is returned in place of the name, so a failed comparison prints the reason.
        if (!outcome.empty())
            return outcome;
        return storedShortName(volume->list().back());
    }
    void expectToolsAgree() { EXPECT_TRUE(toolsAgree(image, *volume)); }

    testsupport::TempDir dir;
    std::string image = dir.file("names.img");
    std::unique_ptr<FatVolume> volume;
};

TEST_F(FatShortName, RequestedNamesAreMadeValid) {
    // Two bytes for each syllable in code page 949, so four spaces fill the base up to 8 bytes.
    const std::string hangul = platform::utf16ToCodePage(platform::utf8ToUtf16("노래"), 949);
    struct Case {
        const char* what;
        std::string requested;
        std::string stored;
    } cases[] = {
        {"lower case", "song    mp3", "SONG    MP3"},
        {"already valid", "TRACK01 WMA", "TRACK01 WMA"},
        {"extension padded with 0xFF", "abcdefghmp" + bytes({0xFF}), "ABCDEFGHMP "},
        {"dotless name padded with zeros", "abcdefgh" + bytes({0, 0, 0}), "ABCDEFGH   "},
        {"embedded space closes up", "my song mp3", "MYSONG  MP3"},
        {"zero in the middle closes up", "ab" + bytes({0}) + "cd   txt", "ABCD    TXT"},
        {"nothing but zeros", std::string(11, '\0'), "_          "},
        {"empty base", "        ogg", "_       OGG"},
        {"characters short names cannot hold", "a.b+c;d=m,[", "A_B_C_D_M__"},
        {"control and delete bytes", bytes({1, 'b', 0x7F}) + "     txt", "_B_     TXT"},
        {"code-page bytes are kept", hangul + "    mp3", hangul + "    MP3"},
        {"first byte 0xE5 is stored as 0x05", bytes({0xE5, 0xB0, 0xA1}) + "     mp3",
         bytes({0x05, 0xB0, 0xA1}) + "     MP3"},
        {"eleven letters", "abcdefghijk", "ABCDEFGHIJK"},
    };
    int n = 0;
    // The counter gives each row a long name of its own, as a repeated one would be refused. The
    // stored names in the table all differ too, so no numeric tail blurs what is tested here.
    for (const Case& c : cases) {
        std::string longName = "name " + std::to_string(n++) + ".bin";
        EXPECT_EQ(store(c.requested, longName), c.stored) << c.what;
    }
    expectToolsAgree();
}

TEST_F(FatShortName, ClashesGetNumericTails) {
    struct Case {
        std::string requested;
        std::string stored;
    } cases[] = {
        {"song    mp3", "SONG    MP3"}, {"SONG    MP3", "SONG~1  MP3"},         {"Song    mp3", "SONG~2  MP3"},
        {"song    wma", "SONG    WMA"},                                  // another extension is another name
        {"abcdefghmp3", "ABCDEFGHMP3"}, {"abcdefghmp3", "ABCDEF~1MP3"},  // the base gives way to the tail
        {"abcdefghmp3", "ABCDEF~2MP3"}, {std::string(11, '\0'), "_          "}, {std::string(11, ' '), "_~1        "},
    };
    int n = 0;
    // The order of the rows is part of the test. SONG has room for a tail and becomes SONG~1,
    // while ABCDEFGH fills all 8 bytes and loses two letters to become ABCDEF~1. Clashes are
    // judged on the name made valid: eleven zeros and eleven spaces both turn into an underscore,
    // so the second gets _~1.
    for (const Case& c : cases) {
        std::string longName = "clash " + std::to_string(n++) + ".mp3";
        EXPECT_EQ(store(c.requested, longName), c.stored) << longName;
    }
    expectToolsAgree();
}

TEST_F(FatShortName, TenthClashShortensTheBaseFurtherAndFreedTailsAreReused) {
    std::vector<std::string> stored;
    // File 0 keeps the plain name and file i gets tail i. At 10 the tail is three characters long,
    // which leaves five letters of the base.
    for (int i = 0; i <= 10; ++i)
        stored.push_back(store("abcdefghmp3", "same " + std::to_string(i) + ".mp3"));
    EXPECT_EQ(stored[9], "ABCDEF~9MP3");
    EXPECT_EQ(stored[10], "ABCDE~10MP3");

    auto index = volume->find({'A', 'B', 'C', 'D', 'E', 'F', '~', '1', 'M', 'P', '3'}, {});
    ASSERT_TRUE(index);
    ASSERT_TRUE(volume->erase(*index, nullptr));
    // The long name has 14 units and needs two entries besides the short one. The erased file,
    // with 10 units, left a hole of only two, so the new file goes last, where store looks for it,
    // although it takes over the freed tail.
    EXPECT_EQ(store("abcdefghmp3", "same again.mp3"), "ABCDEF~1MP3");
    expectToolsAgree();
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// What the Write file command takes from a PC file: names by code page, birth time, VBR
// mark, size; and the long-name checksum against a FAT volume written by mtools.

#include "platform/CodePage.h"
#include "platform/LanguageId.h"
#include "support/FatImageTools.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"
#include "transfers/WriteFileCommand.h"
#include "transfers/WriteFileSource.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

using namespace transfers;
using testsupport::writeFileBytes;

namespace {

// Checks what is read from a PC file before it is written to the player, and the checksum that
// ties long names to short ones. The first two tests write a file into a temporary directory, open
// it as a PcFile and compare the derived creation stamp or description with known values. The last
// goes the other way: mtools fills a FAT image, and the test walks its root directory byte by byte
// to compare checksums. The helper here turns a clock reading into the stamp expected in local
// time.
FatTimestamp localStamp(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    // A std::tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2 and
    // leaves as 2024 and 3.
    return fatTimestamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
}

}  // namespace

TEST(WriteFileSource, BirthTimeInLocalTime) {
    testsupport::TempDir dir;
    const std::time_t before = std::time(nullptr);
    writeFileBytes(dir.file("new.bin"), {1, 2, 3});
    const std::time_t after = std::time(nullptr);
    PcFile file = PcFile::openForReading(dir.file("new.bin"));
    const std::optional<FatTimestamp> created = creationTimestamp(file);
    if (!created)
        GTEST_SKIP() << "this file system does not record birth times";
    const FatTimestamp a = localStamp(before), b = localStamp(after);
    // The file was born between the two clock readings, and a minute may turn over in that time,
    // so either stamp will do. Date and time must match the same reading, which matters around
    // midnight.
    EXPECT_TRUE((created->date == a.date && created->time == a.time) ||
                (created->date == b.date && created->time == b.time))
        << created->date << " " << created->time;
}

TEST(WriteFileSource, NamesSizeAndVbrMarkFromTheFile) {
    testsupport::TempDir dir;
    std::vector<std::uint8_t> xing(12000, 0);
    // An MPEG-1 Layer III frame header starts here, 200 bytes into the file. In a stereo frame the
    // Xing mark follows 4 header bytes and 32 bytes of side information, hence 200 + 36 = 236.
    xing[200] = 0xFF;
    xing[201] = 0xFB;
    std::copy_n("Xing", 4, xing.begin() + 236);
    writeFileBytes(dir.file("vbr.bin"), xing);
    PcFile file = PcFile::openForReading(dir.file("vbr.bin"));

    struct Case {
        const char* label;
        int language;
        std::string name;
        std::string bytes;
        bool vbr;
    };
    // All cases share the same file bytes, so a differing VBR result can only come from the name.
    // Code page 949 stores each of the two Hangul syllables in two bytes, while the Western case
    // puts one underscore for each.
    const Case cases[] = {
        {"an MP3 name gets the test", platform::EnglishLanguageId, "song.MP3", "song.MP3", true},
        {"other names do not", platform::EnglishLanguageId, "song.wav", "song.wav", false},
        {"Korean system: code page 949", platform::KoreanLanguageId, "노래.mp3", "\xB3\xEB\xB7\xA1.mp3", true},
        {"Western system: Hangul cannot be held", platform::EnglishLanguageId, "노래.mp3", "__.mp3", true},
        {"Western system: Latin-1 letters are one byte", platform::EnglishLanguageId, "café.mp3", "caf\xE9.mp3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const WriteFileDescription d = describePcFile(file, c.name, c.language);
        EXPECT_EQ(d.nameBytes, c.bytes);
        EXPECT_EQ(d.longName, platform::utf8ToUtf16(c.name));
        EXPECT_EQ(d.vbrHeader, c.vbr);
        EXPECT_EQ(d.size, 12000u);
    }
}

TEST(WriteFileSource, LongNameChecksumAgreesWithMtools) {
    // mtools writes long-name entries with the checksum of the short name it chose; our
    // checksum of that short name must give the same byte.
    testsupport::TempDir dir;
    const std::string image = dir.file("v.img");
    // The size is given in blocks of 1024 bytes, so the volume holds 1 MiB.
    ASSERT_EQ(testsupport::runTool("mkfs.fat -C " + testsupport::shellQuote(image) + " 1024").status, 0);
    const char* names[] = {"abcdefghij.mp", "A long file name.mp3", "memo01.g726", "Tëst.wav"};
    for (const char* name : names)
        ASSERT_TRUE(testsupport::mcopyIn(image, {1}, name)) << name;
    const std::vector<std::uint8_t> bytes = testsupport::readFileBytes(image);
    // The boot sector's fields are little-endian. The root directory follows the reserved sectors
    // and the FATs: with 1 reserved sector, 2 FATs of 6 sectors and 512 bytes a sector it starts
    // at (1 + 12) x 512 = 6656.
    const unsigned bps = bytes[11] | bytes[12] << 8;
    const unsigned reserved = bytes[14] | bytes[15] << 8;
    const unsigned fats = bytes[16];
    const unsigned rootEntries = bytes[17] | bytes[18] << 8;
    const unsigned fatSectors = bytes[22] | bytes[23] << 8;
    const std::size_t root = static_cast<std::size_t>(reserved + fats * fatSectors) * bps;
    int checked = 0;
    int pendingChecksum = -1;
    for (unsigned i = 0; i < rootEntries; ++i) {
        const std::uint8_t* entry = &bytes[root + 32 * i];
        if (entry[0] == 0)
            break;
        // 0xE5 marks a deleted entry, and a first byte of 0 ends the directory.
        if (entry[0] == 0xE5)
            continue;
        // Attribute 0x0F marks a piece of a long name. The pieces stand before their short entry
        // and each repeats its checksum in byte 13, so keeping the last one read is enough.
        if (entry[11] == 0x0F) {
            pendingChecksum = entry[13];
            continue;
        }
        if (pendingChecksum >= 0) {
            EXPECT_EQ(shortNameChecksum(entry), pendingChecksum)
                << std::string(reinterpret_cast<const char*>(entry), 11);
            ++checked;
        }
        // Forgotten after each short entry, or a later entry without a long name would be compared
        // with its predecessor's checksum.
        pendingChecksum = -1;
    }
    // Each of the four names must have produced a long name; without this count a directory with
    // none would pass.
    EXPECT_EQ(checked, 4);
}

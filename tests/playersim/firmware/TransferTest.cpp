// SPDX-License-Identifier: GPL-3.0-or-later
// Files sent in the data form of each memory arrive whole; files read come back with
// the rest of their last cluster.

#include "SimFixture.h"

#include <algorithm>

using namespace simtest;

namespace {

// Sends files through the link and checks them from several sides: mtools and fsck.fat look at the
// image from outside, while listMemory and readWholeFile ask the player. A listing record is the
// way back to a file, since entryName turns it into the name a read needs. Files pile up in the
// memories during a test, so record order and file counts matter. Some tests check the stored
// names, dates and times instead of the data.
struct SizeCase {
    Memory memory;
    std::size_t size;
};

// Each memory and size pair occurs once in the table, so file names built from this text never
// collide and no send replaces an earlier file.
std::string caseName(const SizeCase& c) {
    return std::string(playersim::memoryName(c.memory)) + "-" + std::to_string(c.size);
}

}  // namespace

class Transfers : public SimFixture {};

TEST_F(Transfers, EverySizeArrivesWholeAndReadsBackPaddedToTheEndOfItsLastCluster) {
    const std::vector<SizeCase> cases = {
        {Memory::Internal, 1},     {Memory::Internal, 511},   {Memory::Internal, 512},   {Memory::Internal, 4096},
        {Memory::Internal, 16384}, {Memory::Internal, 16385}, {Memory::Internal, 40000}, {Memory::Card, 1},
        {Memory::Card, 512},       {Memory::Card, 32768},     {Memory::Card, 40000},     {Memory::Card, 100000},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(caseName(c));
        const std::string name = "song " + caseName(c) + ".mp3";
        const Bytes data = patternBytes(c.size, static_cast<unsigned>(c.size));
        send(c.memory, name, data);

        bool copied = false;
        // The player is still running, so this also shows that the data has reached the image file
        // by the time the send is done.
        EXPECT_EQ(mcopyOut(image(c.memory), name, &copied), data);
        EXPECT_TRUE(copied);

        const Listing l = listMemory(*link, c.memory);
        ASSERT_TRUE(l.ok);
        // Earlier cases' files are still there; the newest is expected last in the listing.
        const Bytes& record = l.records.back();
        EXPECT_EQ(recordSize(record), c.size);
        const Upload u = readWholeFile(*link, c.memory, entryName(record));
        ASSERT_TRUE(u.ok);
        const std::size_t cluster = c.memory == Memory::Internal ? 16384 : 32768;
        Bytes expected = data;
        // For 40000 bytes on the internal memory, 40000 / 16384 + 1 = 3 clusters, or 49152 bytes.
        // For exactly 16384 bytes the sum gives 2.
        expected.resize((c.size / cluster + 1) * cluster, 0);  // a whole zero cluster after an exact multiple
        EXPECT_EQ(u.stream, expected);
    }
    for (Memory m : {Memory::Internal, Memory::Card}) {
        const FsckReport fsck = fsckImage(image(m));
        EXPECT_TRUE(fsck.clean) << fsck.output;
        // No file was erased, so the table's own rows give the count: 7 internal and 5 on the
        // card.
        EXPECT_EQ(fsck.files, static_cast<std::size_t>(std::count_if(
                                  cases.begin(), cases.end(), [&](const SizeCase& c) { return c.memory == m; })));
    }
}

TEST_F(Transfers, AnEmptyFileReadsAsOneZeroCluster) {
    stopPlayer();
    // The path comes from dir because image() goes through sim, which stopPlayer has just reset.
    // The player must be closed while mcopy changes the image, and the new start then reads the
    // changed one.
    ASSERT_TRUE(mcopyIn(dir.file("internal.img"), {}, "EMPTY.TXT"));
    start(playersim::SimulatedPlayer::smallOptions());
    const Listing l = listMemory(*link, Memory::Internal);
    ASSERT_EQ(l.records.size(), 1u);
    const Upload u = readWholeFile(*link, Memory::Internal, entryName(l.records[0]));
    ASSERT_TRUE(u.ok);
    EXPECT_EQ(u.stream, Bytes(16384, 0));
}

TEST_F(Transfers, LongNamesSurviveAsMtoolsListsThem) {
    // Two long names with the same 8.3 form get distinct short names, the long names stay.
    const std::vector<std::string> names = {"Morning Song.mp3", "Morning Songs.mp3", "memo01.726", "abcdefghij.mp",
                                            "dotlessname"};
    for (const std::string& n : names)
        send(Memory::Internal, n, patternBytes(3000));
    // The comparison covers order as well as spelling: names must be listed in the order they were
    // sent.
    EXPECT_EQ(mdirNames(image(Memory::Internal)), names);
    const FsckReport fsck = fsckImage(image(Memory::Internal));
    EXPECT_TRUE(fsck.clean) << fsck.output;

    const Listing l = listMemory(*link, Memory::Internal);
    ASSERT_EQ(l.records.size(), names.size());
    // Records 0 and 1 are the two "Morning" files, the pair whose short names would clash.
    EXPECT_NE(entryName(l.records[0]).shortText, entryName(l.records[1]).shortText);
}

TEST_F(Transfers, ANonAsciiLongNameIsStoredAsItsUnits) {
    // The same name is given twice: as code-page bytes here and as UTF-16 units in longName. The
    // units are what the listing must return.
    NewFile file{"\xb3\xeb\xb7\xa1.mp3"};  // a double-byte code-page name
    file.longName = u"\uB178\uB798.mp3";
    ASSERT_TRUE(sendFile(*link, Memory::Internal, file, patternBytes(777)));
    const Listing l = listMemory(*link, Memory::Internal);
    ASSERT_EQ(l.records.size(), 1u);
    const EntryName name = entryName(l.records[0]);
    // The units read back end with a zero, which is part of the comparison.
    EXPECT_EQ(name.longName, (std::vector<std::uint16_t>{0xB178, 0xB798, '.', 'm', 'p', '3', 0}));
    EXPECT_EQ(mdirNames(image(Memory::Internal)).size(), 1u);
    EXPECT_TRUE(fsckImage(image(Memory::Internal)).clean);
}

TEST_F(Transfers, TheFileKeepsTheDateAndTimeOfTheCommand) {
    NewFile file{"dated.mp3"};
    // FAT date layout: years since 1980 from bit 9, month from bit 5, then the day, so this is 17
    // May 2024.
    file.date = static_cast<std::uint16_t>((2024 - 1980) << 9 | 5 << 5 | 17);
    // FAT time layout: hours from bit 11, minutes from bit 5, then two-second steps. The mark
    // takes the lowest bit of those steps.
    file.time = static_cast<std::uint16_t>(13 << 11 | 45 << 5 | 1);  // with the VBR mark
    ASSERT_TRUE(sendFile(*link, Memory::Internal, file, patternBytes(10)));
    const Listing l = listMemory(*link, Memory::Internal);
    ASSERT_EQ(l.records.size(), 1u);
    const Bytes& r = l.records[0];
    // The record is little-endian: 13:45 is 0x6DA0, so byte 22 holds 0xA0 and byte 23 holds 0x6D.
    // The value sent was 0x6DA1.
    EXPECT_EQ(r[22] | r[23] << 8, 13 << 11 | 45 << 5);  // write time, without the mark
    EXPECT_EQ(r[24] | r[25] << 8, file.date);
}

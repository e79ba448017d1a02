// SPDX-License-Identifier: GPL-3.0-or-later
// The 640-byte directory records, byte for byte, and how the program reads names out
// of them.

#include "SimFixture.h"

using namespace simtest;

namespace {

// Checks the records of a listing against bytes built here: a 32-byte short entry, then 19 slots
// of 32 bytes laid out like FAT long-name entries. expectedSlots places the units and the
// checksum, which the long-name test computes from the record's own short name, and the result is
// compared with all the rest of the record. The tests also check what entryName reads back from
// the same bytes. The offsets below are where the 13 UTF-16 units of a slot begin; bytes 0, 11,
// 12, 13, 26 and 27 hold no part of the name.
constexpr int UnitOffsets[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};

// Rotates the sum right by one bit before adding each byte, modulo 256. After 'A' the sum is 0x41;
// a space then gives 0x80 + 0x20 + 0x20 = 0xC0.
std::uint8_t checksum(const std::uint8_t* name11) {
    std::uint8_t sum = 0;
    for (int i = 0; i < 11; ++i)
        sum = static_cast<std::uint8_t>(((sum & 1) ? 0x80 : 0) + (sum >> 1) + name11[i]);
    return sum;
}

// The 19 slots the record should carry: `units` in reading order (0xFFFF where the
// name is over), with the sequence bytes given per used slot.
Bytes expectedSlots(const std::vector<std::uint16_t>& units, const std::vector<std::uint8_t>& sequence,
                    std::uint8_t sum) {
    Bytes slots(std::size_t{19} * 32, 0);
    for (int s = 0; s < 19; ++s) {
        std::uint8_t* slot = slots.data() + std::size_t{32} * static_cast<std::size_t>(s);
        for (int j = 0; j < 13; ++j) {
            const std::size_t u = std::size_t{13} * static_cast<std::size_t>(s) + static_cast<std::size_t>(j);
            // Unit 13 * s + j belongs to slot s, so unit 14 is the second one of slot 1. Unused
            // slots get 0xFFFF units too, but keep zeros in bytes 0, 11 and 13.
            const std::uint16_t unit = u < units.size() ? units[u] : 0xFFFF;
            slot[UnitOffsets[j]] = static_cast<std::uint8_t>(unit & 0xFF);
            slot[UnitOffsets[j] + 1] = static_cast<std::uint8_t>(unit >> 8);
        }
        if (static_cast<std::size_t>(s) < sequence.size()) {
            slot[0] = sequence[static_cast<std::size_t>(s)];
            slot[11] = 0x0F;
            slot[13] = sum;
        }
    }
    return slots;
}

// Widens char by char, so the text has to be ASCII.
std::vector<std::uint16_t> units(const std::string& text, bool withEnd) {
    std::vector<std::uint16_t> u(text.begin(), text.end());
    if (withEnd)
        u.push_back(0);
    return u;
}

}  // namespace

class DirectoryRecords : public SimFixture {};

TEST_F(DirectoryRecords, LongNameSlotsInReadingOrderWithOneZeroUnitAfterAShortName) {
    struct Case {
        std::string name;
        bool ends;                           // a 0x0000 unit follows the name
        std::vector<std::uint8_t> sequence;  // sequence bytes of the used slots
        std::size_t programLength;           // L as the program counts it
    };
    // A zero unit follows only when the name leaves room in its last slot, so not at 13 or 26
    // characters. Slots are in reading order, which puts the 0x40 bit that marks the last one on
    // the highest used slot: 0x01, then 0x42. The program's count includes the zero: 14 characters
    // give 15.
    const std::vector<Case> cases = {
        {"a.mp3", true, {0x41}, 6},
        {"twelve_c.mp3", true, {0x41}, 13},
        {"thirteen.mp3x", false, {0x41}, 13},  // fills slot 0 exactly
        {"fourteen_c.mp3", true, {0x01, 0x42}, 15},
        {"twenty-six__characters.mp3", false, {0x01, 0x42}, 26},
    };
    // The sizes differ (500, 1200, 1300, 1400, 2600), so a record in the wrong place would show.
    for (const Case& c : cases)
        send(Memory::Internal, c.name, patternBytes(c.name.size() * 100));

    const Listing l = listMemory(*link, Memory::Internal);
    ASSERT_TRUE(l.ok);
    ASSERT_EQ(l.records.size(), cases.size());
    const auto files = volume(Memory::Internal).list();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Bytes& r = l.records[i];
        // The short entry as the volume stores it, the size little-endian at 28.
        EXPECT_TRUE(std::equal(files[i].shortEntry.begin(), files[i].shortEntry.end(), r.begin()));
        EXPECT_EQ(recordSize(r), cases[i].name.size() * 100);
        const Bytes slots(r.begin() + 32, r.end());
        EXPECT_EQ(slots, expectedSlots(units(cases[i].name, cases[i].ends), cases[i].sequence, checksum(r.data())));

        const EntryName name = entryName(r);
        EXPECT_EQ(name.longName.size(), cases[i].programLength);
        EXPECT_EQ(std::vector<std::uint16_t>(name.longName.begin(),
                                             name.longName.begin() + static_cast<long>(cases[i].name.size())),
                  units(cases[i].name, false));
    }
    EXPECT_EQ(entryName(l.records[0]).shortText, "A       .MP3");
}

TEST_F(DirectoryRecords, AFileWithoutLongNameHasAZeroSequenceByteAndOnlyFFFFUnits) {
    // mcopy changes the image from outside, so the player is stopped first and then started again
    // on the same image.
    stopPlayer();
    ASSERT_TRUE(mcopyIn(dir.file("internal.img"), patternBytes(1234), "SHORT.TXT"));
    start(playersim::SimulatedPlayer::smallOptions());

    const Listing l = listMemory(*link, Memory::Internal);
    ASSERT_EQ(l.records.size(), 1u);
    const Bytes& r = l.records[0];
    EXPECT_EQ(std::string(r.begin(), r.begin() + 11), "SHORT   TXT");
    EXPECT_EQ(recordSize(r), 1234u);
    EXPECT_EQ(Bytes(r.begin() + 32, r.end()), expectedSlots({}, {}, 0));
    EXPECT_TRUE(entryName(r).longName.empty());
}

TEST_F(DirectoryRecords, FilesMadeByAnotherToolAreListedWithTheirLongNames) {
    stopPlayer();
    ASSERT_TRUE(mcopyIn(dir.file("internal.img"), patternBytes(50), "Mixed Case Name.mp3"));
    start(playersim::SimulatedPlayer::smallOptions());

    const Listing l = listMemory(*link, Memory::Internal);
    ASSERT_EQ(l.records.size(), 1u);
    const EntryName name = entryName(l.records[0]);
    // 19 characters do not fill two slots, so the zero unit counts as part of the name.
    EXPECT_EQ(name.longName, units("Mixed Case Name.mp3", true));
}

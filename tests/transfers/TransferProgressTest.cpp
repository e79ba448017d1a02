// SPDX-License-Identifier: GPL-3.0-or-later
// The progress arithmetic: units, rate text, remaining time and its smoothing.

#include "support/RecordingFrame.h"
#include "transfers/TransferProgress.h"

#include <gtest/gtest.h>

using namespace transfers;
using playerfiles::ProgressCode;

// Sizes round up to whole 32 KiB steps, each worth 8 units, so one unit is 4096 bytes. 300000000
// bytes are 9155.3 steps, rounded up to 9156, and 9156 * 8 = 73248. A size of 0 has no step.
TEST(TransferProgress, UnitsAreWhole32KiBStepsOfEight) {
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {
        {0, 0}, {1, 8}, {32768, 8}, {32769, 16}, {300000000, 73248}, {0xFFFFFFFFull, 1048576}};
    for (auto [size, units] : cases)
        EXPECT_EQ(unitsOf(size), units) << size;
}

// The clock does not move between begin and update, so the elapsed time is 0 and the rate cannot
// be found by division. The position still advances: 4096 bytes are one unit.
TEST(TransferProgress, NoTimeElapsedShowsZeroRateAndNoEstimate) {
    platform::VirtualClock clock;
    testsupport::RecordingFrame ui(clock);
    TransferProgress progress(ui);
    progress.begin(1, 8);
    progress.addBytes(4096);
    progress.update(true);
    EXPECT_EQ(ui.status(playerfiles::PaneRate), "  0.0 KByte/s");
    EXPECT_EQ(ui.lastDialogValue[ProgressCode::Rate], 0);
    EXPECT_EQ(ui.lastDialogValue[ProgressCode::TotalPos], 1);
    EXPECT_EQ(ui.lastDialogValue[ProgressCode::Remaining], 0);
}

TEST(TransferProgress, OneUpdateSendsItsCodesInOrder) {
    platform::VirtualClock clock;
    testsupport::RecordingFrame ui(clock);
    TransferProgress progress(ui);
    progress.begin(3, 24);
    progress.beginFile(2, 8, "two.mp3");
    clock.advance(10);
    progress.addBytes(4096);
    progress.advanceControl(1);
    // Drops what begin and beginFile sent, so the list compared below holds the update's events
    // alone.
    ui.events.clear();
    progress.update(true);
    // 4096 bytes in 10 ms are 409.6 bytes per ms, shown as 409.6 KByte/s. Of the 24 announced
    // units 23 are left, 92 KB, which takes well under a second, so the remaining time is 0.
    const std::vector<std::string> expected = {"status 2 409.6 KByte/s", "progress 2 1", "progress 7 4096",
                                               "progress 4 1", "progress 8 0"};
    EXPECT_EQ(ui.events, expected);

    ui.events.clear();
    progress.update(false);  // no rate text, no code 7
    const std::vector<std::string> withoutRate = {"progress 2 1", "progress 4 1", "progress 8 0"};
    EXPECT_EQ(ui.events, withoutRate);
}

TEST(TransferProgress, RemainingTimeNeverGrowsOnceShown) {
    platform::VirtualClock clock;
    testsupport::RecordingFrame ui(clock);
    TransferProgress progress(ui);
    // 52 units of 4096 bytes. The estimates below divide the KB left by the whole bytes per ms and
    // drop the fraction each time.
    progress.begin(1, 52);  // 212992 bytes
    // 8192 bytes in 4096 ms: 2 bytes/ms, 200 KB left: 100 s.
    clock.advance(4096);
    progress.addBytes(8192);
    progress.update(true);
    EXPECT_EQ(ui.lastDialogValue[ProgressCode::Remaining], 100);
    // Slower: 12288 bytes in 8192 ms, 1 byte/ms, 196 KB left: 196 s, the 100 s stays.
    clock.advance(4096);
    progress.addBytes(4096);
    ui.events.clear();
    progress.update(true);
    // The old value is sent again instead of the larger one, so the update is not silent.
    EXPECT_EQ(ui.eventsStartingWith("progress 8"), std::vector<std::string>{"progress 8 100"});
    // A smaller estimate is shown: 110592 bytes in 8192 ms, 13 bytes/ms, 100 KB: 7 s.
    progress.addBytes(98304);
    progress.update(true);
    EXPECT_EQ(ui.lastDialogValue[ProgressCode::Remaining], 7);
    // An estimate of 0 (all done) sends nothing.
    progress.addBytes(102400);
    ui.events.clear();
    progress.update(true);
    EXPECT_TRUE(ui.eventsStartingWith("progress 8").empty());
}

TEST(TransferProgress, MoreBytesThanAnnouncedLeaveNothingRemaining) {
    platform::VirtualClock clock;
    testsupport::RecordingFrame ui(clock);
    TransferProgress progress(ui);
    // 8 units announce 32768 bytes, but 49152 are added below. The difference is -16384 and has to
    // count as 0; taken as an unsigned number it would give a huge remaining time.
    progress.begin(1, 8);
    clock.advance(10);
    progress.addBytes(32768 + 16384);  // a drained cluster end on top of the file
    progress.update(true);
    EXPECT_EQ(ui.lastDialogValue[ProgressCode::Remaining], 0);
}

TEST(TransferProgress, RangesAbove16BitsAreKeptWhole) {
    platform::VirtualClock clock;
    testsupport::RecordingFrame ui(clock);
    TransferProgress progress(ui);
    // 73248 is more than 65535. Cut to 16 bits it would become 7712, and the bars would be full
    // long before the file ends.
    progress.begin(1, unitsOf(300000000));
    progress.beginFile(1, unitsOf(300000000), "big.mp3");
    EXPECT_EQ(ui.lastDialogValue[ProgressCode::TotalRange], 73248);
    EXPECT_EQ(ui.lastDialogValue[ProgressCode::CurrentRange], 73248);
    // The window's own progress bar gets the same full range as the dialog.
    EXPECT_EQ(ui.progressHigh, 73248);
    EXPECT_EQ(ui.lastDialogValue[ProgressCode::FileCount], 1);
}

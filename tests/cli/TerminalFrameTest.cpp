// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's progress bar: what it shows, and how often it is redrawn.

#include "cli/TerminalFrame.h"

#include <gtest/gtest.h>
#include <sstream>

using playerfiles::ProgressCode;

namespace {

// Counts carriage returns below: the bar writes one for each redraw, so the text can be held
// against the frame's own counter.
int count(const std::string& text, char c) { return static_cast<int>(std::count(text.begin(), text.end(), c)); }

}  // namespace

TEST(TerminalProgress, RedrawsAtMostTenTimesASecondAndShowsTheFileItsNumberAndTheEnd) {
    std::ostringstream out;
    platform::VirtualClock clock;
    cli::TerminalFrame ui(out, true, clock);
    ui.createProgressDialog();
    ui.progressDialogMessage(ProgressCode::FileCount, 2);       // two files
    ui.progressDialogMessage(ProgressCode::TotalRange, 16384);  // 64 MiB in all
    ui.progressFileName("first song.mp3");
    ui.progressDialogMessage(ProgressCode::FileNumber, 1);
    // 16384 blocks, one a millisecond: 16.4 seconds of updates (codes 2, 7, 4 and 8 each block).
    for (long block = 1; block <= 16384; ++block) {
        if (block == 8193) {
            ui.progressFileName("second.mp3");
            ui.progressDialogMessage(ProgressCode::FileNumber, 2);
        }
        // The clock moves once for four updates, so 65536 updates arrive in 16384 ms of virtual
        // time and no more than one in about 400 can lead to a redraw.
        clock.advance(1);
        ui.progressDialogMessage(ProgressCode::CurrentPos, block);
        ui.progressDialogMessage(ProgressCode::Rate, 40000);
        // Ends at 16383 of 16384, one short, so finishProgress(true) has to bring the bar to its
        // end by itself.
        ui.progressDialogMessage(ProgressCode::TotalPos, block - 1);
        ui.progressDialogMessage(ProgressCode::Remaining, (16384 - block) / 1000);
    }
    // Read before finishProgress, whose closing draw would be counted too.
    const int drawsDuringData = ui.progressRedraws();
    // Ten a second over 16.4 s, plus the two file starts drawn at once.
    EXPECT_LE(drawsDuringData, 166);
    // The lower bound catches a bar that is throttled too far or stops moving.
    EXPECT_GE(drawsDuringData, 160);
    ui.finishProgress(true);

    const std::string shown = out.str();
    EXPECT_EQ(count(shown, '\r'), ui.progressRedraws());
    EXPECT_NE(shown.find("[1/2] first song.mp3"), std::string::npos);
    EXPECT_NE(shown.find("[2/2] second.mp3"), std::string::npos);
    // What follows the last return is the line left on the screen.
    const std::string last = shown.substr(shown.rfind('\r'));
    EXPECT_NE(last.find("[2/2] second.mp3 100%"), std::string::npos) << last;
    EXPECT_EQ(shown.back(), '\n');
}

TEST(TerminalProgress, NoBarWithoutATerminalAndNotAt100AfterAFailure) {
    std::ostringstream quiet;
    platform::VirtualClock clock;
    cli::TerminalFrame plain(quiet, false, clock);
    plain.createProgressDialog();
    plain.progressDialogMessage(ProgressCode::FileCount, 1);
    plain.progressDialogMessage(ProgressCode::FileNumber, 1);
    plain.finishProgress(true);
    // Not even the newline that ends a bar may appear when there is no terminal.
    EXPECT_EQ(quiet.str(), "");

    std::ostringstream out;
    cli::TerminalFrame ui(out, true, clock);
    ui.createProgressDialog();
    ui.progressDialogMessage(ProgressCode::FileCount, 1);
    ui.progressDialogMessage(ProgressCode::TotalRange, 80);
    ui.progressFileName("a.mp3");
    ui.progressDialogMessage(ProgressCode::FileNumber, 1);
    // Half a second is well past the tenth of a second between redraws, so the next update is
    // drawn: 40 of 80 is 50%.
    clock.advance(500);
    ui.progressDialogMessage(ProgressCode::TotalPos, 40);
    ui.finishProgress(false);
    EXPECT_NE(out.str().find(" 50%"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("100%"), std::string::npos) << out.str();
}

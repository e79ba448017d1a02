// SPDX-License-Identifier: GPL-3.0-or-later
// A request failing at every point of the Delete command and of the Format command on
// each memory: "Delete fail!" / "Format fail!" with the state "Failed" while the
// operation's own part fails, its completion box when only the closing listing does; the
// poll armed either way; files erased or formatted away only whole; and the command run
// again once the cable is back finishes the work.

#include "RequestSweep.h"
#include "SweepChecks.h"

#include "playerfiles/Delete.h"
#include "playerfiles/Format.h"
#include "playerfiles/MessageTexts.h"
#include "playerfiles/RefreshRoot.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace faultsweep {
namespace {

using playerfiles::MessageIcon;
using playerfiles::PaneState;
using playersim::Memory;

// Names as the list shows them, the long ones. The kept file is put on the player between the two
// erased ones, so a delete that takes a neighbour is noticed.
const std::vector<std::string> ToErase = {"one.bin", "three.bin"};
const std::vector<std::string> Kept = {"two.bin"};

// The rows of `names` the list shows now.
std::vector<std::string> shownOf(const SweepRig& rig, const std::vector<std::string>& names) {
    // Keeps the list's order and leaves out names with no row; an empty result means nothing is
    // left to erase.
    std::vector<std::string> shown;
    for (const std::string& row : rig.rowNames())
        if (std::find(names.begin(), names.end(), row) != names.end())
            shown.push_back(row);
    return shown;
}

TEST(RequestSweep, Delete) {
    OperationSweep erase;
    erase.name = "the delete";
    erase.prepare = [](SweepRig& rig) {
        rig.putOnPlayer(Memory::Internal, "ONE     BIN", u"one.bin", patterned(3000, 1));
        rig.putOnPlayer(Memory::Internal, "TWO     BIN", u"two.bin", patterned(5000, 2));
        rig.putOnPlayer(Memory::Internal, "THREE   BIN", u"three.bin", patterned(40000, 3));
        // The listing gives selectRows its rows, and the log is cleared last so that the checks
        // see just what the delete itself shows.
        EXPECT_EQ(playerfiles::B_RefreshRoot(rig.frame), 1);
        rig.selectRows(ToErase);
        rig.clearWindowLog();
    };
    erase.run = [](SweepRig& rig) {
        playerfiles::OnDelete(rig.frame);
        // Carries no result: the success check ignores it and judges by the box, the state pane
        // and the rows.
        return 0;
    };
    auto completed = [](const SweepRig& rig) {
        expectBoxes(rig, {{rig.frame.texts.szMsgDeleteComplete, MessageIcon::Information, rig.frame.texts.AppTitle}});
        EXPECT_EQ(rig.ui.status(PaneState), "Completed");
    };
    erase.expectSuccess = [completed](SweepRig& rig, int) {
        completed(rig);
        EXPECT_EQ(rig.rowNames(), Kept);
        EXPECT_TRUE(rig.ui.timerRunning);
    };
    erase.expectFailureExit = [completed](SweepRig& rig, const FaultedRun& run) {
        // By the closing listing the files are already erased, so a fault there still gets the
        // completion box. The fail box takes its caption from another source, applicationTitle()
        // and not the frame's AppTitle.
        if (run.inClosingListing) {
            completed(rig);
        } else {
            expectBoxes(rig, {{rig.frame.texts.szMsgDeleteFail, MessageIcon::Error, playerfiles::applicationTitle()}});
            EXPECT_EQ(rig.ui.status(PaneState), "Failed");
        }
        // Required after either kind of failure: the poll runs again and the device is not left
        // open.
        EXPECT_TRUE(rig.ui.timerRunning);
        EXPECT_FALSE(rig.link.deviceOpen());
        expectNoRowsOrAll(rig);
    };
    erase.recover = [completed](SweepRig& rig) {
        // The listing may find the memory empty (0); what it shows is checked below.
        static_cast<void>(playerfiles::B_RefreshRoot(rig.frame));
        // The fault may have struck before, between or after the two deletions. If one.bin is
        // already gone, just three.bin is selected; if both are gone, no second delete runs and
        // the remaining rows alone decide.
        const std::vector<std::string> left = shownOf(rig, ToErase);
        if (!left.empty()) {
            rig.selectRows(left);
            // The listing above may have written to the log, while completed() expects one box and
            // no other.
            rig.clearWindowLog();
            playerfiles::OnDelete(rig.frame);
            completed(rig);
        }
        EXPECT_EQ(rig.rowNames(), Kept);
    };
    sweepEveryRequest(erase);
}

TEST(RequestSweep, FormatOfEachMemory) {
    // The other memory gets a file too, so both hold something when one is formatted; the list
    // must still be empty afterwards.
    for (const Memory memory : {Memory::Internal, Memory::Card}) {
        const Memory other = memory == Memory::Internal ? Memory::Card : Memory::Internal;
        OperationSweep format;
        format.name = "the format of the " + std::string(playersim::memoryName(memory)) + " memory";
        format.memory = memory;
        format.prepare = [memory, other](SweepRig& rig) {
            rig.putOnPlayer(memory, "ONE     BIN", u"one.bin", patterned(3000, 1));
            // No long name: the memory then holds both kinds of file, with and without one.
            rig.putOnPlayer(memory, "TWO     BIN", u"", patterned(40000, 2));
            rig.putOnPlayer(other, "OTHER   BIN", u"other.bin", patterned(200, 3));
            EXPECT_EQ(playerfiles::B_RefreshRoot(rig.frame), 1);
            rig.clearWindowLog();
        };
        format.run = [](SweepRig& rig) {
            playerfiles::OnFormat(rig.frame);
            return 0;
        };
        auto question = [](const SweepRig& rig) {
            // The question comes first in both outcomes, so success and failure alike expect two
            // boxes in this order.
            return ExpectedBox{rig.frame.texts.szMsgFormatQ, MessageIcon::Question, rig.frame.texts.AppTitle};
        };
        auto completed = [question](const SweepRig& rig) {
            expectBoxes(rig,
                        {question(rig),
                         {rig.frame.texts.szMsgFormatComplete, MessageIcon::Information, rig.frame.texts.AppTitle}});
            EXPECT_EQ(rig.ui.status(PaneState), "Completed");
        };
        // The command gives the window back whatever happened.
        auto windowGivenBack = [](const SweepRig& rig) {
            EXPECT_EQ(rig.frame.usbcomm, 0);
            const std::vector<std::string> buttons = rig.ui.eventsStartingWith("memory buttons");
            const std::vector<std::string> commands = rig.ui.eventsStartingWith("commands");
            // Just the last event of each kind counts, as the command may switch them off and on
            // before. The empty() test keeps back() from being called on an empty vector, which is
            // undefined.
            EXPECT_TRUE(!buttons.empty() && buttons.back() == "memory buttons enable");
            EXPECT_TRUE(!commands.empty() && commands.back() == "commands unlock");
            EXPECT_TRUE(rig.ui.timerRunning);
            EXPECT_FALSE(rig.link.deviceOpen());
        };
        format.expectSuccess = [completed, windowGivenBack](SweepRig& rig, int) {
            completed(rig);
            windowGivenBack(rig);
            EXPECT_TRUE(rig.rowNames().empty());
        };
        format.expectFailureExit = [completed, question, windowGivenBack](SweepRig& rig, const FaultedRun& run) {
            if (run.inClosingListing) {
                completed(rig);
            } else {
                expectBoxes(rig,
                            {question(rig),
                             {rig.frame.texts.szMsgFormatFail, MessageIcon::Error, playerfiles::applicationTitle()}});
                EXPECT_EQ(rig.ui.status(PaneState), "Failed");
            }
            windowGivenBack(rig);
            expectNoRowsOrAll(rig);
        };
        format.recover = [completed](SweepRig& rig) {
            // Run again whatever the fault left behind: unlike the delete, it needs no listing or
            // selection first.
            playerfiles::OnFormat(rig.frame);
            completed(rig);
            EXPECT_TRUE(rig.rowNames().empty());
        };
        sweepEveryRequest(format);
    }
}

}  // namespace
}  // namespace faultsweep

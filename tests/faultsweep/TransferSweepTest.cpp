// SPDX-License-Identifier: GPL-3.0-or-later
// A request failing at every point of a download and of an upload on each memory:
// "DownLoad fail!" (download) or the reconnect message (upload) with the state "Failed"
// and the poll armed while a file is under way, the completion box when only the closing
// listing fails; the PC files a download reads stay byte for byte, an upload leaves no
// partial or temporary file and keeps a file it was to overwrite; the player holds only
// whole files; and the transfer run again once the cable is back finishes the work.

#include "RequestSweep.h"
#include "SweepChecks.h"

#include "playerfiles/RefreshRoot.h"
#include "transfers/Download.h"
#include "transfers/Upload.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace faultsweep {
namespace {

using playerfiles::MessageIcon;
using playerfiles::PaneState;
using playersim::Memory;

const std::vector<std::string> Transferred = {"one.bin", "two.bin"};

// With 4 KiB clusters: the first file has whole clusters (on the card a whole 32 KiB
// unit), then a tail ending in a partial sector and the rest of its last cluster; the
// second has no whole cluster.
struct Sizes {
    std::size_t first;
    std::size_t second;
};
Sizes sizesFor(Memory memory) { return memory == Memory::Internal ? Sizes{9000, 700} : Sizes{33000, 700}; }

std::vector<std::string> notShown(const SweepRig& rig, const std::vector<std::string>& names) {
    std::vector<std::string> missing;
    const std::vector<std::string> rows = rig.rowNames();
    for (const std::string& name : names)
        if (std::find(rows.begin(), rows.end(), name) == rows.end())
            missing.push_back(name);
    return missing;
}

TEST(RequestSweep, DownloadOnEachMemory) {
    for (const Memory memory : {Memory::Internal, Memory::Card}) {
        const Sizes sizes = sizesFor(memory);
        OperationSweep download;
        download.name = "the download on the " + std::string(playersim::memoryName(memory)) + " memory";
        download.memory = memory;
        download.prepare = [sizes](SweepRig& rig) {
            rig.putOnPc("one.bin", patterned(sizes.first, 1));
            rig.putOnPc("two.bin", patterned(sizes.second, 2));
            // The listing may find the memory empty (0); what it shows is checked below.
            static_cast<void>(playerfiles::B_RefreshRoot(rig.frame));  // the free space the download checks against
            rig.ui.pcSelection = Transferred;
            rig.clearWindowLog();
        };
        download.run = [](SweepRig& rig) { return transfers::B_Download(rig.frame, "ALL"); };
        auto completed = [](const SweepRig& rig) {
            expectBoxes(rig,
                        {{rig.frame.texts.szMsgDownLoadComplete, MessageIcon::Information, rig.frame.texts.AppTitle}});
            EXPECT_EQ(rig.ui.status(PaneState), "Completed");
            EXPECT_FALSE(rig.ui.progressDialogOpen);
        };
        download.expectSuccess = [completed](SweepRig& rig, int result) {
            EXPECT_EQ(result, 1);
            completed(rig);
            EXPECT_EQ(rig.rowNames(), Transferred);
        };
        download.expectFailureExit = [completed](SweepRig& rig, const FaultedRun& run) {
            if (run.inClosingListing) {
                EXPECT_EQ(run.result, 1);
                completed(rig);
                expectNoRowsOrAll(rig);
            } else {
                EXPECT_EQ(run.result, 0);
                expectBoxes(rig, {{rig.frame.texts.szMsgDownLoadFail, MessageIcon::Error, rig.frame.texts.AppTitle}});
                EXPECT_EQ(rig.ui.status(PaneState), "Failed");
                EXPECT_FALSE(rig.ui.progressDialogOpen);
                // Not listed again, or, when the player refused a file after others were
                // sent, listed again: every file the memory holds.
                expectNoRowsOrAll(rig);
            }
            EXPECT_FALSE(rig.link.deviceOpen());
            EXPECT_TRUE(rig.ui.timerRunning);
        };
        download.recover = [completed](SweepRig& rig) {
            // The listing may find the memory empty (0); what it shows is checked below.
            static_cast<void>(playerfiles::B_RefreshRoot(rig.frame));
            rig.ui.pcSelection = notShown(rig, Transferred);
            if (!rig.ui.pcSelection.empty()) {
                rig.clearWindowLog();
                EXPECT_EQ(transfers::B_Download(rig.frame, "ALL"), 1);
                completed(rig);
            }
            EXPECT_EQ(rig.rowNames(), Transferred);
        };
        sweepEveryRequest(download);
    }
}

TEST(RequestSweep, UploadOnEachMemory) {
    for (const Memory memory : {Memory::Internal, Memory::Card}) {
        const Sizes sizes = sizesFor(memory);
        OperationSweep upload;
        upload.name = "the upload on the " + std::string(playersim::memoryName(memory)) + " memory";
        upload.memory = memory;
        upload.prepare = [memory, sizes](SweepRig& rig) {
            rig.putOnPlayer(memory, "ONE     BIN", u"one.bin", patterned(sizes.first, 1));
            rig.putOnPlayer(memory, "TWO     BIN", u"two.bin", patterned(sizes.second, 2));
            rig.putOnPc("two.bin", patterned(777, 3));  // the user agrees to overwrite it
            EXPECT_EQ(playerfiles::B_RefreshRoot(rig.frame), 1);
            rig.selectRows(Transferred);
            rig.clearWindowLog();
        };
        upload.run = [](SweepRig& rig) { return transfers::B_Upload(rig.frame); };
        auto overwriteQuestion = [](const SweepRig& rig) {
            return ExpectedBox{"'two.bin'" + rig.frame.texts.szMsgUpLoadQuestion, MessageIcon::Question,
                               rig.frame.texts.AppTitle};
        };
        auto completedBox = [](const SweepRig& rig) {
            return ExpectedBox{rig.frame.texts.szMsgUpLoadComplete, MessageIcon::Information, rig.frame.texts.AppTitle};
        };
        upload.expectSuccess = [overwriteQuestion, completedBox](SweepRig& rig, int result) {
            EXPECT_EQ(result, 1);
            expectBoxes(rig, {overwriteQuestion(rig), completedBox(rig)});
            EXPECT_EQ(rig.ui.status(PaneState), "Completed");
            EXPECT_EQ(rig.rowNames(), Transferred);
        };
        upload.expectFailureExit = [overwriteQuestion, completedBox](SweepRig& rig, const FaultedRun& run) {
            ASSERT_FALSE(rig.ui.boxes.empty());
            const bool askedToOverwrite = rig.ui.boxes.front().icon == MessageIcon::Question;
            const std::vector<ExpectedBox> asked =
                askedToOverwrite ? std::vector<ExpectedBox>{overwriteQuestion(rig)} : std::vector<ExpectedBox>{};
            if (run.inClosingListing) {
                EXPECT_EQ(run.result, 1);
                expectBoxes(rig, {overwriteQuestion(rig), completedBox(rig)});
                EXPECT_EQ(rig.ui.status(PaneState), "Completed");
                expectNoRowsOrAll(rig);
            } else {
                EXPECT_EQ(run.result, 0);
                std::vector<ExpectedBox> boxes = asked;
                boxes.push_back({rig.frame.texts.szMsgDisconnect, MessageIcon::Error, rig.frame.texts.AppTitle});
                expectBoxes(rig, boxes);
                EXPECT_EQ(rig.ui.status(PaneState), "Failed");
                EXPECT_TRUE(rig.ui.eventsStartingWith("pc list refill").empty());
                EXPECT_EQ(rig.rowNames(), Transferred);  // not listed again
            }
            EXPECT_FALSE(rig.ui.progressDialogOpen);
            EXPECT_FALSE(rig.link.deviceOpen());
            EXPECT_TRUE(rig.ui.timerRunning);
        };
        upload.recover = [completedBox](SweepRig& rig) {
            // The listing may find the memory empty (0); what it shows is checked below.
            static_cast<void>(playerfiles::B_RefreshRoot(rig.frame));
            rig.selectRows(Transferred);
            rig.clearWindowLog();
            EXPECT_EQ(transfers::B_Upload(rig.frame), 1);
            EXPECT_EQ(rig.ui.boxes.back().text, completedBox(rig).text);
            EXPECT_EQ(rig.ui.status(PaneState), "Completed");
        };
        sweepEveryRequest(upload);
    }
}

}  // namespace
}  // namespace faultsweep

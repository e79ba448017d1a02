// SPDX-License-Identifier: GPL-3.0-or-later
// What the download and the upload report about how they ended, on each way out: the
// outcome the callers act on, with its reason, and each file's result.

#include "TransferRig.h"

#include "transfers/TransferCommands.h"

#include "support/OutcomeChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace transfertest;
using playerfiles::FileResult;
using playerfiles::MessageAnswer;
using playerfiles::Outcome;

using testsupport::expectOutcome;
using testsupport::resultsOf;

namespace {

// Cancel is pressed, or the cable pulled, at the first message pump after `blocks` data
// blocks of the transfer went over the link.
void onBlocks(TransferRig& rig, const char* block, int blocks, const std::function<void()>& act) {
    // The hook stays installed and calls act at every later pump too, so act must bear being
    // repeated or guard itself. It holds the rig by reference and the block name as a bare
    // pointer, so both must outlive the transfer; string literals do.
    rig.ui.onPump = [&rig, block, blocks, act] {
        // The test is >= because several blocks may pass between two pumps, and an exact count
        // could be missed.
        if (rig.countSinceMark(block) >= blocks)
            act();
    };
}

// One way for a transfer to end. The int result and the outcome are separate: a cancel has result
// 1 like a completed run, and only the outcome tells them apart. An empty files list means that
// the transfer ended before any file got a result.
struct Case {
    const char* what;
    std::function<std::vector<std::string>(TransferRig&)> arrange;  // the names to transfer
    Outcome outcome;
    int result;
    std::vector<FileResult> files;
};

// 131072 bytes, or 32 blocks of 4096, so an event after one or two blocks falls well inside the
// file.
constexpr std::size_t FourClusters = 4 * 32768;
// The reads of 64 bytes that take the fill after a file's data (16 KiB).
constexpr unsigned FillReads = 256;

}  // namespace

TEST(TransferOutcome, Download) {
    const Case cases[] = {
        {"the file is sent",
         [](TransferRig& rig) {
             rig.writePcFile("a.bin", patternBytes(5000, 1));
             return std::vector<std::string>{"a.bin"};
         },
         Outcome::Completed,
         1,
         {FileResult::Done}},
        // The window says "Canceled" when nothing was sent; the report says why.
        {"every file is skipped",
         [](TransferRig& rig) {
             // A file of no bytes is skipped, yet the run counts as completed with result 1.
             rig.writePcFile("empty.bin", {});
             return std::vector<std::string>{"empty.bin"};
         },
         Outcome::Completed,
         1,
         {FileResult::Skipped}},
        {"cancelled during the file",
         [](TransferRig& rig) {
             rig.writePcFile("big.bin", patternBytes(FourClusters, 2));
             onBlocks(rig, "write 4096", 1, [&rig] { rig.frame.CancelCheck = 1; });
             return std::vector<std::string>{"big.bin"};
         },
         Outcome::Cancelled,
         1,
         {FileResult::Cancelled}},
        {"the link fails during the file",
         [](TransferRig& rig) {
             rig.writePcFile("big.bin", patternBytes(FourClusters, 3));
             onBlocks(rig, "write 4096", 2, [&rig] { rig.player().pullCable(); });
             return std::vector<std::string>{"big.bin"};
         },
         Outcome::Failed,
         0,
         {FileResult::Failed}},
        {"not enough space",
         [](TransferRig& rig) {
             rig.writePcFile("a.bin", patternBytes(5000, 4));
             // With no memory left even 5000 bytes do not fit. The download fails before it
             // reaches the file, so no file result is expected.
             rig.frame.table.ul_availmemory = 0;
             return std::vector<std::string>{"a.bin"};
         },
         Outcome::Failed,
         0,
         {}},
        {"no player",
         [](TransferRig& rig) {
             rig.writePcFile("a.bin", patternBytes(5000, 5));
             rig.player().pullCable();
             return std::vector<std::string>{"a.bin"};
         },
         Outcome::Failed,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferRig rig(true);
        // The arrangement runs before the download and may already pull the cable, so the rig has
        // to be complete by then.
        const std::vector<std::string> names = c.arrange(rig);
        EXPECT_EQ(rig.download(names), c.result);
        expectOutcome(rig.frame.report, c.outcome);
        EXPECT_EQ(resultsOf(rig.frame.report), c.files);
    }
}

TEST(TransferOutcome, Upload) {
    const Case cases[] = {
        {"the file is copied",
         [](TransferRig&) { return std::vector<std::string>{"song.bin"}; },
         Outcome::Completed,
         1,
         {FileResult::Done}},
        {"the PC file is kept",
         [](TransferRig& rig) {
             // A PC file of the same name makes the upload ask, and the queued No keeps the
             // one-byte file.
             rig.writePcFile("song.bin", Bytes{1});
             rig.ui.answers = {MessageAnswer::No};
             return std::vector<std::string>{"song.bin"};
         },
         Outcome::Completed,
         1,
         {FileResult::Skipped}},
        {"cancelled during the file",
         [](TransferRig& rig) {
             onBlocks(rig, "read 4096", 1, [&rig] { rig.frame.CancelCheck = 1; });
             return std::vector<std::string>{"song.bin"};
         },
         Outcome::Cancelled,
         1,
         {FileResult::Cancelled}},
        {"the link fails during the file",
         [](TransferRig& rig) {
             onBlocks(rig, "read 4096", 2, [&rig] { rig.player().pullCable(); });
             return std::vector<std::string>{"song.bin"};
         },
         Outcome::Failed,
         0,
         {FileResult::Failed}},
        {"the link fails once the file is whole, as its exchange is closed",
         [](TransferRig& rig) {
             // Armed once, a block before the last: the last block and the fill's reads go
             // through, the request that ends the exchange fails.
             auto armed = std::make_shared<bool>(false);
             // 131072 / 4096 - 1 = 31, so the hook acts at the first pump after 31 of the 32
             // blocks. The flag is shared because the hook runs after this function has returned
             // and std::function may copy it; all copies must see the same value.
             onBlocks(rig, "read 4096", FourClusters / 4096 - 1, [&rig, armed] {
                 // exchange returns the old value, so only the first call gets in. Without this,
                 // the pump after the last block would arm the failure again and count from a
                 // later request.
                 if (!std::exchange(*armed, true))
                     rig.player().failNthRequest(1 + FillReads + 1);
             });
             return std::vector<std::string>{"song.bin"};
         },
         Outcome::Failed,
         0,
         {FileResult::Done}},
        {"nothing selected", [](TransferRig&) { return std::vector<std::string>{}; }, Outcome::Failed, 0, {}},
        {"no player",
         [](TransferRig& rig) {
             rig.player().pullCable();
             return std::vector<std::string>{"song.bin"};
         },
         Outcome::Failed,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferRig rig(true);
        const Bytes song = patternBytes(FourClusters, 6);
        // The player is seeded before the arrangement, since a pulled cable or a block hook must
        // affect only the upload under test.
        rig.seedPlayer({{"song.bin", song}});
        const std::vector<std::string> names = c.arrange(rig);
        EXPECT_EQ(rig.upload(names), c.result);
        expectOutcome(rig.frame.report, c.outcome);
        EXPECT_EQ(resultsOf(rig.frame.report), c.files);
        // A file reported copied is on the PC whole.
        if (c.files == std::vector<FileResult>{FileResult::Done}) {
            EXPECT_EQ(rig.readPcFile("song.bin"), song);
        }
    }
}

TEST(TransferOutcome, TheDownloadCommandReportsWhyItRefusedToStart) {
    struct Refusal {
        const char* what;
        std::function<void(TransferRig&)> arrange;
    } cases[] = {
        {"no player", [](TransferRig& rig) { rig.player().pullCable(); }},
        {"nothing selected", [](TransferRig& rig) { rig.ui.pcSelection.clear(); }},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        TransferRig rig(true);
        rig.writePcFile("a.bin", patternBytes(10, 7));
        // The selection is made before the arrangement, so that the second case can clear it
        // again.
        rig.ui.pcSelection = {"a.bin"};
        // With a completed report in place beforehand, a refusal that forgot to write its own
        // would still read as Completed and fail the check below.
        rig.frame.report.complete();  // what an earlier command left
        c.arrange(rig);
        EXPECT_EQ(transfers::OnDownload(rig.frame), 0);
        expectOutcome(rig.frame.report, Outcome::Failed);
        EXPECT_TRUE(rig.frame.report.files.empty());
    }
}

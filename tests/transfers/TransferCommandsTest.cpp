// SPDX-License-Identifier: GPL-3.0-or-later
// The DownLoad and UpLoad commands and the drop path: checks, lock and unlock, the poll.

#include "TransferRig.h"

#include "transfers/TransferCommands.h"

#include <gtest/gtest.h>

using namespace transfertest;

namespace {

// Keeps the lock, unlock and timer kill events in the order they were recorded and drops the rest,
// so tests can compare the exact sequence without depending on status or progress events.
std::vector<std::string> lockEvents(const TransferFrame& ui) {
    std::vector<std::string> out;
    for (const auto& e : ui.events)
        if (e == "commands lock" || e == "commands unlock" || e == "timer kill")
            out.push_back(e);
    return out;
}

}  // namespace

TEST(TransferCommands, DownloadCommandRefusesWithoutPlayerOrSelection) {
    struct Case {
        const char* label;
        bool pulled;
        std::vector<std::string> selection;
        std::string box;
    };
    // Each row breaks one condition only: the pulled cable comes with a valid selection, and the
    // empty selection with a connected player. The message shown therefore belongs to the
    // condition under test.
    const Case cases[] = {
        {"no player", true, {"a.bin"}, " Reconnect usb cable, then restart 'Manager' program"},
        {"nothing selected", false, {}, "File(s) not selected!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TransferRig rig(true);
        rig.writePcFile("a.bin", patternBytes(10, 40));
        rig.ui.pcSelection = c.selection;
        if (c.pulled)
            rig.player().pullCable();
        EXPECT_EQ(transfers::OnDownload(rig.frame), 0);
        ASSERT_EQ(rig.ui.boxes.size(), 1u);
        EXPECT_EQ(rig.ui.boxes[0].text, c.box);
        EXPECT_EQ(rig.ui.boxes[0].icon, playerfiles::MessageIcon::Error);
        EXPECT_EQ(rig.ui.boxes[0].caption, rig.frame.texts.AppTitle);
        // A refusal happens after the poll's timer is killed but before the commands are locked,
        // so there is nothing to unlock.
        EXPECT_EQ(lockEvents(rig.ui), std::vector<std::string>{"timer kill"});
        // The refusal path has to start the timer again, or polling would stay off after a mere
        // error message.
        EXPECT_TRUE(rig.ui.timerRunning);
        EXPECT_EQ(rig.countSinceMark("out"), 0);
    }
}

TEST(TransferCommands, DownloadCommandIdentifiesThenLocksAroundTheDownload) {
    TransferRig rig(true);
    rig.writePcFile("a.bin", patternBytes(10, 41));
    rig.ui.pcSelection = {"a.bin"};
    EXPECT_EQ(transfers::OnDownload(rig.frame), 1);
    // The identify runs on its own exchange before the download opens the device again.
    const auto runs = rig.requestRuns();
    // Guards the range of six taken below, which would run past the end of a shorter list.
    ASSERT_GE(runs.size(), 6u);
    EXPECT_EQ((std::vector<std::string>(runs.begin(), runs.begin() + 6)),
              (std::vector<std::string>{"open", "start", "write 64", "read 64", "end", "close"}));
    // The command kills the poll, the download kills it again; then lock ... unlock.
    EXPECT_EQ(lockEvents(rig.ui),
              (std::vector<std::string>{"timer kill", "commands lock", "timer kill", "commands unlock"}));
    EXPECT_EQ(rig.frame.usbcomm, 0);
    EXPECT_EQ(rig.frame.CancelCheck, 0);
    EXPECT_TRUE(rig.ui.timerRunning);
    EXPECT_EQ(rig.rowNames(), std::vector<std::string>{"a.bin"});
}

TEST(TransferCommands, DropDownloadsWithoutChecksAndCommandClearsCancel) {
    TransferRig rig(true);
    rig.writePcFile("a.bin", patternBytes(3 * 16384, 42));
    rig.ui.pcSelection = {"a.bin"};
    // Every message pump sets the flag, so the cancel arrives at the first pump of the transfer,
    // whenever that comes.
    rig.ui.onPump = [&rig] { rig.frame.CancelCheck = 1; };
    // A cancelled download still returns 1, so the return value alone does not tell a cancel from
    // a finished transfer.
    EXPECT_EQ(transfers::DownloadByDrop(rig.frame), 1);
    const auto runs = rig.requestRuns();  // no identify: the download's own exchange comes first
    ASSERT_GE(runs.size(), 3u);
    // The command's identify would show as "write 64" after "start"; here "ext" follows at once.
    EXPECT_EQ((std::vector<std::string>(runs.begin(), runs.begin() + 3)),
              (std::vector<std::string>{"open", "start", "ext"}));
    // The flag was set during the transfer and must be 0 again at the end, or it would carry over
    // into the next one.
    EXPECT_EQ(rig.frame.CancelCheck, 0);
    EXPECT_EQ(rig.ui.boxes.back().text, "Canceled!");
    // Compared with the command, the leading timer kill is absent: the one between lock and unlock
    // is the download's own.
    EXPECT_EQ(lockEvents(rig.ui), (std::vector<std::string>{"commands lock", "timer kill", "commands unlock"}));
    EXPECT_TRUE(rig.ui.timerRunning);
}

TEST(TransferCommands, UploadCommandLocksAndLeavesCancelCleared) {
    TransferRig rig(true);
    const Bytes file = patternBytes(100000, 43);
    rig.seedPlayer({{"a.bin", file}});
    // An upload takes its files from the player's list by row index, and the one seeded file is
    // row 0.
    rig.ui.selectedRows = {0};
    EXPECT_EQ(transfers::OnUpload(rig.frame), 1);
    EXPECT_EQ(rig.readPcFile("a.bin"), file);
    // The single timer kill comes before the lock. Unlike the download, the upload records no
    // second one inside it.
    EXPECT_EQ(lockEvents(rig.ui), (std::vector<std::string>{"timer kill", "commands lock", "commands unlock"}));
    EXPECT_EQ(rig.frame.usbcomm, 0);
    EXPECT_EQ(rig.frame.CancelCheck, 0);
    EXPECT_TRUE(rig.ui.timerRunning);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "playerfiles/Delete.h"

#include "link/CommandPackets.h"
#include "platform/ScopeExit.h"
#include "playerfiles/RefreshRoot.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

namespace playerfiles {

namespace {

using playerlink::LongPacketSize;
using playerlink::ReplySize;
using playerlink::ShortPacketSize;

constexpr std::uint32_t DrawDialogMs = 1000;

// The erase exchanges have ended by then, and the message shows after them.
int deleteFailed(PlayerFrame& frame, const std::string& why) {
    frame.report.fail(why);
    frame.ui.hideWaitDialog(WaitDialog::Delete);
    frame.ui.messageBoxWithDetail(frame.texts.szMsgDeleteFail, applicationTitle(), MessageIcon::Error, why);
    frame.ui.setStatusText(PaneState, "Failed");
    frame.ui.armPollTimer();
    return 0;
}

enum class EraseResult { Erased, FailedAtStart, Failed };

// One erase exchange for entry `i`, up to its first failed request.
EraseResult eraseEntry(PlayerFrame& frame, int i) {
    playerlink::PlayerLink& link = frame.link;
    const PlayerFileTable& table = frame.table;
    const auto at = static_cast<std::size_t>(i);

    if (!link.B_StartCmd() || !link.B_ExtCmd(0))
        return EraseResult::FailedAtStart;

    const int length = std::clamp(table.uniFileLength[at], 0, MaxLongNameUnits);
    playerlink::LongPacket packet = playerlink::buildErase(
        link.f_internal, table.szFilename[at],
        std::span<const std::uint16_t>(table.uniFileName[at].data(), static_cast<std::size_t>(length)));
    unsigned char reply[ReplySize] = {0};
    if (!link.B_WriteBulk(packet.data(), LongPacketSize) || !link.B_StartCmd() || !link.B_ReadBulk(reply, ReplySize))
        return EraseResult::Failed;

    std::fill(packet.begin(), packet.begin() + ShortPacketSize, 0);
    const playerlink::ShortPacket finish = playerlink::buildFinish();
    std::copy(finish.begin(), finish.end(), packet.begin());
    if (!link.B_WriteBulk(packet.data(), ShortPacketSize))
        return EraseResult::Failed;
    // The player erases meanwhile; nothing is handled during the wait.
    frame.ui.sleep(eraseWaitMs(table.szFileLength[at]));
    std::fill(std::begin(reply), std::end(reply), 0);
    if (!link.B_ReadBulk(reply, ReplySize) || !link.B_EndCmd())
        return EraseResult::Failed;
    return EraseResult::Erased;
}

}  // namespace

std::uint32_t eraseWaitMs(std::uint32_t fileSize) { return 200 * (fileSize / 1048576 + 1); }

namespace {

// Erases the selected rows one by one on the device it opens, noting each file in the
// report: nothing when every one was erased, else why the delete stopped. The device is
// closed when the erasing ends whichever way, except after a failure at the very start of
// an erase exchange, which leaves it as it is.
std::optional<std::string> eraseSelected(PlayerFrame& frame) {
    playerlink::PlayerLink& link = frame.link;
    platform::ScopeExit closeDevice([&link] { link.CloseDevice(); });
    const ReasonTexts& reasons = frame.reasons();
    if (!link.OpenDevice())
        return std::string(reasons.playerCannotBeReached);
    for (int row : frame.ui.playerSelectedRows()) {
        const std::string name = frame.ui.playerRowText(row, 0);
        if (row < 0 || row >= MaxPlayerFiles) {  // no entry of the table stands for it
            frame.report.file(name, FileResult::Failed, std::string(reasons.notInFileTable));
            return std::string(reasons.rowWithoutEntry);
        }
        const EraseResult result = eraseEntry(frame, row);
        if (result != EraseResult::Erased) {
            frame.report.file(name, FileResult::Failed, frame.afterLinkFailure(reasons.playerDidNotEraseIt));
            if (result == EraseResult::FailedAtStart)
                closeDevice.release();
            return frame.afterLinkFailure(fillIn(reasons.playerDidNotErase, {name}));
        }
        frame.report.file(name, FileResult::Done);
    }
    return std::nullopt;
}

}  // namespace

int B_Delete(PlayerFrame& frame) {
    frame.report.begin();
    frame.ui.setStatusText(PaneState, "Processing");
    frame.ui.showWaitDialog(WaitDialog::Delete);
    frame.ui.sleepPumping(DrawDialogMs);  // lets the dialog be drawn

    if (const std::optional<std::string> why = eraseSelected(frame))
        return deleteFailed(frame, *why);
    frame.report.complete();
    frame.ui.setStatusText(PaneState, "Completed");
    frame.ui.hideWaitDialog(WaitDialog::Delete);
    frame.ui.armPollTimer();
    return 1;
}

void OnDelete(PlayerFrame& frame) {
    frame.ui.killPollTimer();
    if (frame.ui.playerSelectedRows().empty()) {
        frame.report.begin();
        frame.report.fail(std::string(frame.reasons().noFileSelected));
        frame.ui.messageBox(frame.texts.szMsgDownloadSelect, frame.texts.AppTitle, MessageIcon::Error);
    } else {
        const int result = B_Delete(frame);
        // The listing shows what is left whatever the delete came to; its own outcome is
        // in frame.listing.
        static_cast<void>(B_RefreshRoot(frame));
        if (result == 1)
            frame.ui.messageBox(frame.texts.szMsgDeleteComplete, frame.texts.AppTitle, MessageIcon::Information);
    }
    frame.ui.armPollTimer();
}

}  // namespace playerfiles

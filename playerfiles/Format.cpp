// SPDX-License-Identifier: GPL-3.0-or-later
#include "playerfiles/Format.h"

#include "link/CommandPackets.h"
#include "platform/ScopeExit.h"
#include "playerfiles/RefreshRoot.h"

#include <optional>
#include <string>

namespace playerfiles {

namespace {

using playerlink::ReplySize;
using playerlink::ShortPacketSize;

constexpr std::uint32_t SettleMs = 1000;

// The device is closed by then: the message shows with the player released.
int formatFailed(PlayerFrame& frame, const std::string& why) {
    frame.report.fail(why);
    frame.ui.hideWaitDialog(WaitDialog::Format);
    frame.ui.messageBoxWithDetail(frame.texts.szMsgFormatFail, applicationTitle(), MessageIcon::Error, why);
    frame.ui.setStatusText(PaneState, "Failed");
    frame.ui.armPollTimer();
    return 0;
}

}  // namespace

std::uint32_t formatWaitMs(int internalSelected, std::uint32_t reportedTotal) {
    if (internalSelected != playerlink::InternalMemorySelected)
        return 1000;
    constexpr std::uint32_t MiB = 1048576;
    switch (nominalSize(reportedTotal) / MiB) {
    case 16: return 3000;
    case 32: return 5000;
    case 64: return 10000;
    case 96: return 18000;
    case 128: return 22000;
    default: return 35000;  // 256 MiB
    }
}

namespace {

// The format exchange on the device it opens, closed when the exchange ends whichever way:
// nothing when the player formatted the memory, else why not, with the link's cause.
std::optional<std::string> formatExchange(PlayerFrame& frame) {
    playerlink::PlayerLink& link = frame.link;
    const ReasonTexts& reasons = frame.reasons();
    const platform::ScopeExit closeDevice([&link] { link.CloseDevice(); });
    if (!link.OpenDevice() || !link.B_StartCmd())
        return frame.afterLinkFailure(reasons.playerDidNotAnswer);

    const playerlink::ShortPacket format = playerlink::buildFormat(link.f_internal);
    unsigned char reply[ReplySize] = {0};
    if (!link.B_WriteBulk(format.data(), ShortPacketSize) || !link.B_ReadBulk(reply, ReplySize))
        return reasons.refusal(reasons.playerRefusedFormat, reasons.linkFailedAtFormatCommand, link.lastFailure(),
                               link.lastFailureWaitMs());
    const playerlink::ShortPacket finish = playerlink::buildFinish();
    if (!link.B_WriteBulk(finish.data(), ShortPacketSize))
        return frame.afterLinkFailure(reasons.linkFailedDuringFormat);

    // The player formats meanwhile; the wait dialog stays drawn.
    frame.ui.sleepPumping(formatWaitMs(link.f_internal, frame.table.ul_totalmemory));
    if (!link.B_ReadBulk(reply, ReplySize))
        return frame.afterLinkFailure(reasons.playerDidNotFinishFormat);
    frame.ui.sleep(SettleMs);
    if (!link.B_EndCmd())
        return frame.afterLinkFailure(reasons.linkFailedAtFormatEnd);
    return std::nullopt;
}

}  // namespace

int B_Format(PlayerFrame& frame) {
    frame.ui.setStatusText(PaneState, "Processing");
    frame.ui.showWaitDialog(WaitDialog::Format);
    frame.report.begin();
    if (const std::optional<std::string> why = formatExchange(frame))
        return formatFailed(frame, *why);
    frame.report.complete();
    frame.ui.hideWaitDialog(WaitDialog::Format);
    frame.ui.setStatusText(PaneState, "Completed");
    return 1;
}

void OnFormat(PlayerFrame& frame) {
    frame.ui.killPollTimer();
    frame.report.begin();
    if (!frame.link.OpenDevice()) {
        frame.report.fail(std::string(frame.reasons().playerCannotBeReached));
        frame.ui.messageBox(frame.texts.szMsgDisconnect, frame.texts.AppTitle, MessageIcon::Error);
        frame.ui.armPollTimer();
        return;
    }
    // The memory formatted is the one selected now, whatever happens while the
    // question is open.
    const int memory = frame.link.f_internal;
    frame.ui.setMemoryButtonsEnabled(false);
    const MessageAnswer answer = frame.ui.messageBox(frame.texts.szMsgFormatQ, frame.texts.AppTitle,
                                                     MessageIcon::Question, MessageButtons::YesNo);
    if (answer == MessageAnswer::Yes) {
        frame.link.f_internal = memory;
        frame.usbcomm = 1;
        frame.ui.setCommandsLocked(true);
        if (B_Format(frame) == 1)
            frame.ui.messageBox(frame.texts.szMsgFormatComplete, frame.texts.AppTitle, MessageIcon::Information);
        frame.usbcomm = 0;
        frame.ui.setCommandsLocked(false);
        frame.link.f_internal = memory;
        // The listing shows the memory whatever the format came to; its own outcome is in
        // frame.listing.
        static_cast<void>(B_RefreshRoot(frame));
    } else {
        frame.report.cancel(std::string(frame.reasons().notConfirmed));
    }
    frame.ui.setMemoryButtonsEnabled(true);
    frame.ui.armPollTimer();
}

}  // namespace playerfiles

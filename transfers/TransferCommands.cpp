// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/TransferCommands.h"

#include "link/Identify.h"
#include "transfers/Download.h"
#include "transfers/Upload.h"

namespace transfers {

namespace {

// Paired with unlock() by hand, so a return added between the two calls would leave the commands
// locked and usbcomm at 1.
void lock(playerfiles::PlayerFrame& frame) {
    frame.ui.setCommandsLocked(true);
    frame.usbcomm = 1;
}

void unlock(playerfiles::PlayerFrame& frame) {
    frame.ui.setCommandsLocked(false);
    frame.usbcomm = 0;
}

void errorBox(playerfiles::PlayerFrame& frame, const std::string& text) {
    frame.ui.messageBox(text, frame.texts.AppTitle, playerfiles::MessageIcon::Error);
}

}  // namespace

int OnDownload(playerfiles::PlayerFrame& frame) {
    frame.ui.killPollTimer();
    frame.report.begin();
    int result = 0;
    // B_Invoke needs the opened device, so it runs only when OpenDevice succeeded; a failure of
    // either counts as no player.
    if (!frame.link.OpenDevice() || playerlink::B_Invoke(frame.link) == playerlink::IdentifyFailed) {
        frame.report.fail(std::string(frame.reasons().playerCannotBeReached));
        errorBox(frame, frame.texts.szMsgDisconnect);
    } else if (frame.ui.pcSelectedNames().empty()) {
        frame.report.fail(std::string(frame.reasons().noFileSelected));
        errorBox(frame, frame.texts.szMsgDownloadSelect);
    } else {
        lock(frame);
        result = B_Download(frame, "ALL");
        // Cleared whatever the result, so that a cancel of this download does not carry over into
        // the next operation.
        frame.CancelCheck = 0;
        unlock(frame);
    }
    frame.ui.armPollTimer();
    return result;
}

int DownloadByDrop(playerfiles::PlayerFrame& frame) {
    lock(frame);
    const int result = B_Download(frame, "ALL");
    frame.CancelCheck = 0;
    unlock(frame);
    frame.ui.armPollTimer();
    return result;
}

int OnUpload(playerfiles::PlayerFrame& frame) {
    frame.ui.killPollTimer();
    lock(frame);
    const int result = B_Upload(frame);
    unlock(frame);
    // B_Upload has already armed the poll on whichever exit it took; this arms it again once the
    // commands are unlocked.
    frame.ui.armPollTimer();
    frame.CancelCheck = 0;
    return result;
}

}  // namespace transfers

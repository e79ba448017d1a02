#pragma once
// The hub the player operations share, owned by the main frame (or by playerdesk-cli):
// the link with its device handle, the window port, the player file table, the message
// texts and the two flags of a running command.

#include "link/PlayerLink.h"
#include "playerfiles/FrameServices.h"
#include "playerfiles/MessageTexts.h"
#include "playerfiles/OperationReport.h"
#include "playerfiles/PlayerFileTable.h"

namespace playerfiles {

struct PlayerFrame {
    PlayerFrame(playerlink::PlayerLink& link_, FrameServices& ui_) : link(link_), ui(ui_) {}

    playerlink::PlayerLink& link;
    FrameServices& ui;
    PlayerFileTable table;
    MessageTexts texts;
    int CancelCheck = 0;  // 1 once the progress dialog asked to cancel
    int usbcomm = 0;      // 1 while the command bar is locked for a running command
    OperationReport report;  // what the last delete, format, download or upload came to
};

}  // namespace playerfiles

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hub the player operations share, owned by the main frame (or by playerdesk-cli):
// the link with its device handle and the selected memory (link.f_internal), the window
// port, the player file table, the language with its message texts, and the two flags of
// a running command. Each hub holds its own state, so two hubs in one process (tests
// running side by side) never see each other's.

#include "link/PlayerLink.h"
#include "platform/LanguageId.h"
#include "playerfiles/FrameServices.h"
#include "playerfiles/MessageTexts.h"
#include "playerfiles/OperationReport.h"
#include "playerfiles/PlayerFileTable.h"

namespace playerfiles {

struct PlayerFrame {
    PlayerFrame(playerlink::PlayerLink& link_, FrameServices& ui_, int languageId = platform::systemLanguageId())
        : link(link_), ui(ui_) {
        setLanguage(languageId);
    }

    // The language the hub works in: its message texts, and the code page of the names
    // that travel to and from the player.
    int languageId() const { return languageId_; }
    void setLanguage(int languageId) {
        languageId_ = languageId;
        texts.ConvertMsg(languageId);
    }

    playerlink::PlayerLink& link;
    FrameServices& ui;
    PlayerFileTable table;
    MessageTexts texts;
    int CancelCheck = 0;      // 1 once the progress dialog asked to cancel
    int usbcomm = 0;          // 1 while the command bar is locked for a running command
    OperationReport report;   // what the last delete, format, download or upload came to
    OperationReport listing;  // what the last listing of the player came to

private:
    int languageId_ = platform::EnglishLanguageId;
};

}  // namespace playerfiles

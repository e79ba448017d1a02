// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hub the player operations share, owned by the main frame (or by playerdesk-cli):
// the link with its device handle and the selected memory (link.f_internal), the window
// port, the player file table, the language with its message texts and the words of the
// reports' reasons, and the two flags of a running command. Each hub holds its own state,
// so two hubs in one process (tests running side by side) never see each other's.

#include "link/PlayerLink.h"
#include "platform/LanguageId.h"
#include "playerfiles/FrameServices.h"
#include "playerfiles/MessageTexts.h"
#include "playerfiles/OperationReport.h"
#include "playerfiles/PlayerFileTable.h"
#include "playerfiles/ReasonTexts.h"

#include <optional>
#include <string>
#include <string_view>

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
        reasons_ = &reasonTexts(reasonLanguage_.value_or(languageId));
    }
    // The reasons the operations put into `report` and `listing`, in the hub's language
    // unless setReasonLanguage chose one of their own.
    const ReasonTexts& reasons() const { return *reasons_; }
    // Keeps the reasons in `languageId` whatever the hub's language (playerdesk-cli prints
    // its reasons in English and sums files up by their words).
    void setReasonLanguage(int languageId) {
        reasonLanguage_ = languageId;
        reasons_ = &reasonTexts(languageId);
    }
    // `reason` with the cause of the link's last failed request after it.
    std::string afterLinkFailure(std::string_view reason) const {
        return reasons().withCause(reason, link.lastFailure(), link.lastFailureWaitMs());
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
    std::optional<int> reasonLanguage_;
    const ReasonTexts* reasons_ = &reasonTexts(platform::EnglishLanguageId);
};

}  // namespace playerfiles

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a download or an upload works with for the whole of one run: the hub, its window
// port, link, texts and reasons, and the progress it reports.

#include "playerfiles/PlayerFrame.h"
#include "transfers/TransferProgress.h"

#include <string>
#include <string_view>

namespace transfers {

class TransferRun {
protected:
    explicit TransferRun(playerfiles::PlayerFrame& frame)
        : frame_(frame),
          ui_(frame.ui),
          link_(frame.link),
          texts_(frame.texts),
          reasons_(frame.reasons()),
          progress_(frame.ui) {}

    // A message box captioned with the program's title; `detail` names the file and why.
    void box(const std::string& text, playerfiles::MessageIcon icon, const std::string& detail = {}) {
        if (detail.empty())
            ui_.messageBox(text, texts_.AppTitle, icon);
        else
            ui_.messageBoxWithDetail(text, texts_.AppTitle, icon, detail);
    }

    // The exit of a run that stops before its first request (no player, nothing selected):
    // the report says why, an error box shows `message`, pane 3 says "Failed", the poll is
    // armed again; 0.
    int stopBeforeStart(std::string_view why, const std::string& message) {
        frame_.report.fail(std::string(why));
        box(message, playerfiles::MessageIcon::Error);
        ui_.setStatusText(playerfiles::PaneState, "Failed");
        ui_.armPollTimer();
        return 0;
    }

    playerfiles::PlayerFrame& frame_;
    playerfiles::FrameServices& ui_;
    playerlink::PlayerLink& link_;
    const playerfiles::MessageTexts& texts_;
    const playerfiles::ReasonTexts& reasons_;
    TransferProgress progress_;
};

}  // namespace transfers

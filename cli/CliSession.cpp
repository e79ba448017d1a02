#include "cli/CliSession.h"

#include "link/Identify.h"
#include "link/MemoryChoice.h"
#include "link/MemorySelection.h"
#include "platform/LanguageId.h"
#include "playerfiles/RefreshRoot.h"

#include <iostream>

namespace cli {

CliSession::CliSession(const std::string& devicePath)
    : channel(devicePath), link(channel, [this] {
          ++linkFailures_;
          ui.armPollTimer();
      }),
      frame(link, ui) {
    frame.texts.ConvertMsg(platform::systemLanguageId());
    ui.setCancelFlag(&frame.CancelCheck);
}

bool CliSession::selectMemory(bool wantCard) {
    const unsigned char presence = playerlink::B_Invoke(link);
    frame.table.uc_MemoryType = presence;
    if (presence == 0xFF)
        return false;
    int internal = wantCard ? 0 : 1;
    if (wantCard && !playerlink::cardOffered(presence)) {
        std::cerr << "no card in the player: using the internal memory" << std::endl;
        internal = 1;
    }
    playerlink::f_internal = playerlink::memoryAfterIdentify(presence, internal);
    return true;
}

bool CliSession::list() {
    const int failuresBefore = linkFailures_;
    ui.setStatusText(playerfiles::PaneTotal, "");
    playerfiles::B_RefreshRoot(frame);
    return linkFailures_ == failuresBefore && !ui.status(playerfiles::PaneTotal).empty();
}

}  // namespace cli

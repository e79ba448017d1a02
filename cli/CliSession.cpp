#include "cli/CliSession.h"

#include "link/Identify.h"
#include "link/MemoryChoice.h"
#include "link/MemorySelection.h"
#include "platform/LanguageId.h"
#include "playerfiles/RefreshRoot.h"

#include <iostream>

namespace cli {

namespace {

constexpr unsigned char IdentifyFailed = 0xFF;

}  // namespace

CliSession::CliSession(const std::string& devicePath)
    : channel(devicePath), link(channel, [this] {
          ++linkFailures_;
          ui.armPollTimer();
      }),
      frame(link, ui) {
    frame.texts.ConvertMsg(platform::systemLanguageId());
    ui.setCancelFlag(&frame.CancelCheck);
}

MemoryChoice CliSession::selectMemory(bool wantCard) {
    const unsigned char presence = playerlink::B_Invoke(link);
    frame.table.uc_MemoryType = presence;
    if (presence == IdentifyFailed)
        return MemoryChoice::NoPlayer;
    if (wantCard && !playerlink::cardOffered(presence))
        return MemoryChoice::NoCard;
    playerlink::f_internal = playerlink::memoryAfterIdentify(presence, wantCard ? 0 : 1);
    if (!wantCard && playerlink::f_internal == 0)
        std::cerr << "note: the player has only a card: working on the card" << std::endl;
    return MemoryChoice::Chosen;
}

std::string CliSession::whyNoPlayer() const {
    const std::string& failure = channel.lastOpenFailure();
    if (!failure.empty())
        return failure;
    return "the player at " + channel.path() + " does not answer";
}

bool CliSession::list() {
    const int failuresBefore = linkFailures_;
    ui.setStatusText(playerfiles::PaneTotal, "");
    playerfiles::B_RefreshRoot(frame);
    return linkFailures_ == failuresBefore && !ui.status(playerfiles::PaneTotal).empty();
}

const char* CliSession::memoryName() { return playerlink::f_internal == 1 ? "internal memory" : "card"; }

}  // namespace cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliSession.h"

#include "link/Identify.h"
#include "link/MemoryChoice.h"
#include "playerfiles/RefreshRoot.h"

#include <iostream>

namespace cli {

// Sets up one player session and the questions a command asks of it. selectMemory identifies the
// player and keeps the chosen memory in link.f_internal, which memoryName later reads, so it comes
// before the other calls.
CliSession::CliSession(const std::string& devicePath)
    : channel(devicePath), link(channel, [this] { ui.armPollTimer(); }), frame(link, ui) {
    // The reasons are printed as they are and summed up by their English words.
    frame.setReasonLanguage(platform::EnglishLanguageId);
    ui.setCancelFlag(&frame.CancelCheck);
}

MemoryChoice CliSession::selectMemory(bool wantCard) {
    const unsigned char presence = playerlink::B_Invoke(link);
    // Stored before the early returns, so presence() gives the answer even when NoPlayer or NoCard
    // comes back.
    frame.table.uc_MemoryType = presence;
    if (presence == playerlink::IdentifyFailed)
        return MemoryChoice::NoPlayer;
    if (wantCard && !playerlink::cardOffered(presence))
        return MemoryChoice::NoCard;
    // The internal memory is only a wish here: a player with just a card yields CardSelected, and
    // the note below tells the user.
    link.f_internal = playerlink::memoryAfterIdentify(
        presence, wantCard ? playerlink::CardSelected : playerlink::InternalMemorySelected);
    if (!wantCard && link.f_internal == playerlink::CardSelected)
        std::cerr << "note: the player has only a card: working on the card" << std::endl;
    return MemoryChoice::Chosen;
}

std::string CliSession::whyNoPlayer() const {
    const std::string& failure = channel.lastOpenFailure();
    // Empty when opening the device did not fail; then the silence itself is the reason.
    if (!failure.empty())
        return failure;
    return "the player at " + channel.path() + " does not answer";
}

bool CliSession::list() {
    // An empty memory lists as completed though the listing's own result is 0.
    static_cast<void>(playerfiles::B_RefreshRoot(frame));
    return frame.listing.outcome == playerfiles::Outcome::Completed;
}

const char* CliSession::memoryName() const {
    return link.f_internal == playerlink::InternalMemorySelected ? "internal memory" : "card";
}

}  // namespace cli

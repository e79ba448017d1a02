// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of playerdesk-cli: the device, the link, the terminal window port and the hub
// the player operations share, with the memory chosen as the command line asks.

#include "cli/ExitStatus.h"
#include "cli/TerminalFrame.h"
#include "link/PlayerLink.h"
#include "platform/SocketDeviceChannel.h"
#include "playerfiles/PlayerFrame.h"

#include <string>

namespace cli {

enum class MemoryChoice { Chosen, NoPlayer, NoCard };

class CliSession {
public:
    explicit CliSession(const std::string& devicePath);

    // Identifies the player and selects the memory. With `wantCard` the card must be in
    // the player: a script that names the card must never act on the internal memory.
    // Without it the internal memory is used (the card on a player that has only a card).
    [[nodiscard]] MemoryChoice selectMemory(bool wantCard);
    // Why no player answered, naming the device path.
    std::string whyNoPlayer() const;
    // Lists the selected memory; false when the listing failed on the link.
    [[nodiscard]] bool list();
    // "internal memory" or "card".
    const char* memoryName() const;

    unsigned char presence() const { return frame.table.uc_MemoryType; }

    platform::SocketDeviceChannel channel;
    TerminalFrame ui;
    playerlink::PlayerLink link;
    playerfiles::PlayerFrame frame;
};

}  // namespace cli

#pragma once
// One run of playerdesk-cli: the device, the link, the terminal window port and the hub
// the player operations share, with the memory selection made as the player memory view
// makes it.

#include "cli/TerminalFrame.h"
#include "link/PlayerLink.h"
#include "platform/SocketDeviceChannel.h"
#include "playerfiles/PlayerFrame.h"

#include <string>

namespace cli {

// Exit statuses of playerdesk-cli.
enum ExitStatus : int { ExitOk = 0, ExitFailed = 1, ExitUsage = 2, ExitNoPlayer = 3 };

class CliSession {
public:
    explicit CliSession(const std::string& devicePath);

    // Identifies the player and selects the memory: the card when asked for and present,
    // else the internal memory (a player with a card only works on the card). False when
    // no player answers.
    bool selectMemory(bool wantCard);
    // Lists the selected memory; false when the listing failed on the link.
    bool list();

    unsigned char presence() const { return frame.table.uc_MemoryType; }
    int linkFailures() const { return linkFailures_; }

    platform::SocketDeviceChannel channel;
    TerminalFrame ui;
    playerlink::PlayerLink link;
    playerfiles::PlayerFrame frame;

private:
    int linkFailures_ = 0;
};

}  // namespace cli

// SPDX-License-Identifier: GPL-3.0-or-later
// playerdesk-cli: the player operations of PlayerDesk from a terminal.

#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "cli/ConvertCommand.h"
#include "cli/PlayerCommands.h"
#include "cli/TransferCommands.h"
#include "platform/DevicePath.h"

#include <iostream>

namespace {

// How to start the simulated player for this device path.
std::string howToStartPlayer(const std::string& device) {
    // The device option is added only for a path other than the default, and the closing "&"
    // leaves the shell free for the next command.
    std::string line = "to start the simulated player: playersim --dir FOLDER";
    if (device != platform::defaultDevicePath())
        line += " --device " + device;
    return line + " &";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace cli;
    // The parser prints nothing here itself: its texts for both streams are passed on first,
    // whether or not there is a command to run. Without options the program ends with the parser's
    // own status.
    const ParsedCommandLine parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    std::cout << parsed.out;
    std::cerr << parsed.err;
    if (!parsed.options)
        return parsed.status;
    const CliOptions& options = *parsed.options;
    // Converting voice files on the PC needs no player.
    if (options.command == "convert")
        return runConvert(options);

    const std::string device = options.device.empty() ? platform::defaultDevicePath() : options.device;
    CliSession session(device);
    // The memory is chosen before any command is looked at, so a missing player or card stops them
    // all in one place. A missing player has its own exit status, which lets a script tell it from
    // other failures.
    switch (session.selectMemory(options.card)) {
    case MemoryChoice::NoPlayer:
        std::cerr << "error: no player answers: " << session.whyNoPlayer() << "\n"
                  << howToStartPlayer(device) << std::endl;
        return ExitNoPlayer;
    case MemoryChoice::NoCard:
        std::cerr << "error: no card is inserted in the player; nothing was done" << std::endl;
        return ExitFailed;
    case MemoryChoice::Chosen: break;
    }
    const std::string& c = options.command;
    if (c == "info")
        return runInfo(session, options);
    if (c == "ls")
        return runList(session, options);
    if (c == "rm")
        return runRemove(session, options);
    if (c == "format")
        return runFormat(session, options);
    if (c == "put")
        return runPut(session, options);
    // Every name not matched above ends up here, so a new command needs its own test before this
    // line.
    return runGet(session, options);
}

// playerdesk-cli: the player operations of PlayerDesk from a terminal.

#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "cli/PlayerCommands.h"
#include "cli/TransferCommands.h"
#include "platform/DevicePath.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace cli;
    std::string error;
    const auto options = parseCliOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "playerdesk-cli: " << error << "\n" << usageText();
        return ExitUsage;
    }
    CliSession session(options->device.empty() ? platform::defaultDevicePath() : options->device);
    if (!session.selectMemory(options->card)) {
        std::cerr << "error: no player answers at " << session.channel.path() << std::endl;
        return ExitNoPlayer;
    }
    const std::string& c = options->command;
    if (c == "info")
        return runInfo(session);
    if (c == "ls")
        return runList(session);
    if (c == "rm")
        return runRemove(session, *options);
    if (c == "format")
        return runFormat(session, *options);
    if (c == "put")
        return runPut(session, *options);
    return runGet(session, *options);
}

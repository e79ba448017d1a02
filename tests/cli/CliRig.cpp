// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRig.h"

#include <sstream>
#include <stdexcept>

namespace clitest {

// Starts a simulated player for a test and runs playerdesk-cli against it. An empty folder name,
// as passed here, makes the images and the device socket go to the object's own temporary folder.
// A player that does not become ready throws with its log, so a test stops there.
PlayerForCli::PlayerForCli(std::vector<std::string> args) : PlayerForCli(std::move(args), std::string()) {}

// dir_ is declared before sim_, so its path exists when sim_ is built and the folder outlasts the
// player.
PlayerForCli::PlayerForCli(std::vector<std::string> args, const std::string& folder)
    : sim_(testsupport::builtProgram("playersim/server/playersim"), folder.empty() ? dir_.path() : folder,
           (folder.empty() ? dir_.path() : folder) + "/Vexlink0", std::move(args)) {
    if (!sim_.ready())
        throw std::runtime_error("playersim did not start: " + sim_.log());
}

std::vector<std::string> PlayerForCli::cliArgv(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {testsupport::builtProgram("cli/playerdesk-cli"), "--device", device()};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

testsupport::ProgramRun PlayerForCli::cli(const std::vector<std::string>& args) const {
    return testsupport::runProgram(cliArgv(args));
}

testsupport::ProgramRun runIn(const std::string& folder, const std::vector<std::string>& argv) {
    // With `sh -c` the first word after the script is $0, here the folder, and the rest are "$@",
    // so no path needs quoting.
    std::vector<std::string> shell = {"sh", "-c", "cd \"$0\" && exec \"$@\"", folder};
    shell.insert(shell.end(), argv.begin(), argv.end());
    return testsupport::runProgram(shell);
}

std::vector<std::string> listedNames(const testsupport::ProgramRun& ls) {
    std::vector<std::string> names;
    std::istringstream lines(ls.out);
    std::string line;
    while (std::getline(lines, line))
        if (line.find('\t') != std::string::npos)
            names.push_back(line.substr(0, line.find('\t')));
    return names;
}

bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

}  // namespace clitest

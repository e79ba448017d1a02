// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A playersim serving a fresh folder of its own, playerdesk-cli run against it, and the
// small helpers the command-line tests share.

#include "support/Patterned.h"
#include "support/ProgramRunner.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

namespace clitest {

// Small memories keep the format wait short (the smallest nominal size waits 3000 ms).
inline const std::vector<std::string> SmallMemories = {"--internal-size", "16M", "--internal-cluster", "16K",
                                                       "--card-size",     "8M",  "--card-cluster",     "32K"};

class PlayerForCli {
public:
    explicit PlayerForCli(std::vector<std::string> args = SmallMemories);
    // The same on the images (and device socket) in `folder`, which outlives the player.
    PlayerForCli(std::vector<std::string> args, const std::string& folder);

    const std::string& device() const { return sim_.device(); }
    std::string image(const std::string& memory) const { return sim_.image(memory); }
    std::string log() const { return sim_.log(); }
    testsupport::ProgramRun ctl(const std::string& command) const { return sim_.ctl(command); }
    // playerdesk-cli --device <this player> args...
    std::vector<std::string> cliArgv(const std::vector<std::string>& args) const;
    testsupport::ProgramRun cli(const std::vector<std::string>& args) const;

private:
    testsupport::TempDir dir_;
    testsupport::RunningPlayersim sim_;
};

// Runs `argv` with `folder` as its current folder, so that it can name files there by
// paths that begin with '-'.
testsupport::ProgramRun runIn(const std::string& folder, const std::vector<std::string>& argv);

// The names of `ls` output: the text before the tab of each line.
std::vector<std::string> listedNames(const testsupport::ProgramRun& ls);

using testsupport::patterned;

bool contains(const std::string& text, const std::string& piece);

}  // namespace clitest

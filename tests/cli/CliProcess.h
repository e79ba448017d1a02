#pragma once
// Runs the real programs for the command-line tests: a playersim serving a fresh folder
// on its own device socket, and playerdesk-cli or a checking tool against it.

#include "support/TempDir.h"

#include <string>
#include <vector>

namespace clitest {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `argv` with standard input from /dev/null, capturing both outputs.
ProgramRun runProgram(const std::vector<std::string>& argv);

class RunningPlayersim {
public:
    explicit RunningPlayersim(std::vector<std::string> extraArgs = {});
    ~RunningPlayersim();
    RunningPlayersim(const RunningPlayersim&) = delete;
    RunningPlayersim& operator=(const RunningPlayersim&) = delete;

    const std::string& device() const { return device_; }
    std::string image(const std::string& memory) const { return dir_.file(memory + ".img"); }
    // playerdesk-cli --device <this player> args...
    ProgramRun cli(const std::vector<std::string>& args) const;

private:
    testsupport::TempDir dir_;
    std::string device_;
    int pid_ = -1;
};

// fsck.fat -n output lines that propose or report anything (empty when clean).
std::string fsckFindings(const std::string& image);
// The long names mdir lists in the root of an image.
std::vector<std::string> mdirNames(const std::string& image);
std::string readWholeFile(const std::string& path);

}  // namespace clitest

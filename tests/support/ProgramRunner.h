// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the real programs for the tests: one program to its end with its outputs kept,
// and the playersim program serving a folder on a device socket while a test runs.
// Every program runs with mtools' geometry check off, a UTF-8 locale and the system's
// administration folders (/usr/sbin, /sbin) on its search path.

#include "support/TempDir.h"

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int status = -1;  // exit status; 128 + the signal when a signal ended it
    std::string out;
    std::string err;
};

// The path of a program this build made, by its place in the build folder
// ("cli/playerdesk-cli"). The build folder is the one that holds the running test program
// (the nearest folder above it with a CMakeCache.txt). No path is compiled into the tests,
// so that they are the same in every clone and the compiler cache serves them. Throws
// (failing the test with the reason) when the program is not there.
std::string builtProgram(const std::string& inBuildFolder);

// Runs `argv` (looked up on PATH) with standard input from /dev/null and waits for its end.
ProgramRun runProgram(const std::vector<std::string>& argv);

// A program started in the background with standard input from /dev/null, so that a test
// can act while it runs (send it a signal, look at what it wrote so far).
class StartedProgram {
public:
    explicit StartedProgram(const std::vector<std::string>& argv);
    // Ends a program still running with SIGKILL.
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    void signal(int signal) const;
    pid_t pid() const { return pid_; }
    // What it wrote to standard error so far.
    std::string errorSoFar() const;
    // Waits up to `timeoutMs` until `condition` holds; false on time-out.
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs);
    // Waits for its end.
    ProgramRun finish();

private:
    TempDir scratch_;
    pid_t pid_ = -1;
};

class RunningPlayersim {
public:
    // Starts the playersim at `binary` on `folder` with `args` (and --device unless
    // `devicePath` is empty) and waits until its device socket is there or the program
    // has ended. `environment` adds NAME=VALUE; without a `devicePath` the socket is looked for at VEXLINK_DEVICE.
    // Standard error goes to the log, in the folder.
    RunningPlayersim(std::string binary, std::string folder, std::string devicePath, std::vector<std::string> args,
                     const std::vector<std::string>& environment = {});
    // Ends a program still running with SIGTERM.
    ~RunningPlayersim();
    RunningPlayersim(const RunningPlayersim&) = delete;
    RunningPlayersim& operator=(const RunningPlayersim&) = delete;

    // The device socket appeared in time while the program ran.
    bool ready() const { return ready_; }
    pid_t pid() const { return pid_; }
    const std::string& device() const { return device_; }
    // The image file of a memory ("internal", "card") in the folder.
    std::string image(const std::string& memory) const { return folder_ + "/" + memory + ".img"; }
    std::string log() const;

    // Sends `signal` and waits for the program to end; its exit status, or -1. A program
    // that has already ended gives its status without a signal.
    int stop(int signal);

    // `playersim ctl --device <this player>` with the words of `command`.
    ProgramRun ctl(const std::string& command) const;

private:
    std::string binary_;
    std::string folder_;
    std::string device_;
    std::string logPath_;
    // Waits for the device socket while the program runs; false when it ended first or
    // the socket did not come.
    bool waitUntilServing();

    pid_t pid_ = -1;
    std::optional<int> endStatus_;  // set once the program is seen to have ended
    bool ready_ = false;
};

}  // namespace testsupport

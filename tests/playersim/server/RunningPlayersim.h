#pragma once
// The real playersim program, started on a folder for a test: its device socket, its
// log (standard error) and `playersim ctl` against it.

#include <string>
#include <sys/types.h>
#include <vector>

namespace simtest {

class RunningPlayersim {
public:
    // Starts `playersim` with `args` (and --device unless `devicePath` is empty) and waits
    // until its device socket is there. `environment` adds NAME=VALUE; without a
    // `devicePath` the socket is looked for at its VEXLINK_DEVICE.
    RunningPlayersim(const std::string& folder, const std::string& devicePath, std::vector<std::string> args,
                     std::vector<std::string> environment = {});
    ~RunningPlayersim();

    bool ready() const { return ready_; }
    // Sends `signal` and waits for the program to end; its exit status, or -1.
    int stop(int signal);
    std::string log() const;

    struct CtlResult {
        int status = -1;
        std::string output;
    };
    CtlResult ctl(const std::string& command) const;

    static std::string binary();

private:
    std::string devicePath_;
    std::string logPath_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

bool waitForPath(const std::string& path, bool present, int timeoutMs);

}  // namespace simtest

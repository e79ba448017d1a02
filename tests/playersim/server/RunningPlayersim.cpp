/*
 * Runs the player program as a child process and handles it from outside. The constructor forks,
 * sends the child's standard error to a log file in the folder and polls for the device socket;
 * log reads that file back, and ctl runs the same program through a shell against the same path.
 * stop signals the child, reaps it and sets pid_ to -1, so the destructor does not stop it twice.
 */
#include "RunningPlayersim.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace simtest {

std::string RunningPlayersim::binary() { return PLAYERSIM_BINARY; }

// Looks every 10 ms. A path that cannot be examined counts as absent, because exists then returns
// false.
bool waitForPath(const std::string& path, bool present, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec) == present)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

RunningPlayersim::RunningPlayersim(const std::string& folder, const std::string& devicePath,
                                   std::vector<std::string> args, std::vector<std::string> environment)
    : devicePath_(devicePath), logPath_(folder + "/playersim.log") {
    args.insert(args.begin(), {"--dir", folder});
    if (!devicePath.empty())
        args.insert(args.end(), {"--device", devicePath});
    pid_ = ::fork();
    if (pid_ == 0) {
        const int log = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ::dup2(log, 2);
        for (const std::string& e : environment)
            ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        const std::string program = binary();
        argv.push_back(const_cast<char*>(program.c_str()));
        for (std::string& a : args)
            argv.push_back(a.data());
        // execv finds the end of the arguments by this null. The pointers before it stay valid
        // because program and args outlive the call.
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // Without --device the program takes the path from VEXLINK_DEVICE.
    for (const std::string& e : environment)
        if (devicePath_.empty() && e.rfind("VEXLINK_DEVICE=", 0) == 0)
            devicePath_ = e.substr(15);
    // Only the path is polled, not the child, so a program that ends early still costs the full 10
    // seconds.
    ready_ = pid_ > 0 && !devicePath_.empty() && waitForPath(devicePath_, true, 10000);
}

RunningPlayersim::~RunningPlayersim() {
    if (pid_ > 0)
        stop(SIGTERM);
}

int RunningPlayersim::stop(int signal) {
    if (pid_ <= 0)
        return -1;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // A program that could not be executed gives 127, one killed by a signal -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string RunningPlayersim::log() const {
    std::ifstream in(logPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

RunningPlayersim::CtlResult RunningPlayersim::ctl(const std::string& command) const {
    CtlResult result;
    // The path is quoted but the command is not, so "fail-nth 2" reaches the program as two
    // arguments. Both output streams end up in the one result.
    const std::string line = binary() + " ctl --device '" + devicePath_ + "' " + command + " 2>&1";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe)
        return result;
    char chunk[1024];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0)
        result.output.append(chunk, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace simtest

// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProgramRunner.h"

#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts child programs with a controlled environment and turns their ends into exit statuses and
// captured text. Every start goes through one fork-and-exec helper, which builds the environment
// and redirects the three standard streams to files or /dev/null; callers then wait on the pid it
// returns. A foreground run waits at once, while the two classes keep the pid as a member. A child
// can be waited for once, so each class records that it has been reaped, by setting the pid to -1
// or storing the end status, before its destructor decides whether to signal.
extern char** environ;

namespace testsupport {

namespace {

// Where a child's standard output and error go; an empty path is /dev/null.
struct ChildOutputs {
    std::string out;
    std::string err;
    bool appendErr = false;
};

// This process's environment with `settings` (NAME=VALUE) in place of any entry of the
// same name, and without the names in `removed`.
std::vector<std::string> environmentWith(const std::vector<std::string>& settings,
                                         const std::vector<std::string>& removed) {
    // An entry without '=' counts as all name, since substr then takes the whole string.
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> dropped = removed;
    for (const std::string& s : settings)
        dropped.push_back(nameOf(s));
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool keep = true;
        for (const std::string& name : dropped)
            keep = keep && nameOf(entry) != name;
        if (keep)
            env.push_back(entry);
    }
    env.insert(env.end(), settings.begin(), settings.end());
    return env;
}

// PATH=, this process's search path with the system's administration folders after it
// when it lacks them: fsck.fat and mkfs.fat are in /usr/sbin, which an ordinary user's path
// (and so a package build's) does not hold on Debian.
std::string searchPathSetting() {
    const char* inherited = std::getenv("PATH");
    std::string path = inherited && *inherited ? inherited : "/usr/local/bin:/usr/bin:/bin";
    for (const char* folder : {"/usr/sbin", "/sbin"}) {
        // The added colons make the match cover whole entries: in "/usr/bin:/usr/sbin", "/sbin" is
        // not mistaken for present, and the result is "/usr/bin:/usr/sbin:/sbin".
        if ((":" + path + ":").find(std::string(":") + folder + ":") == std::string::npos)
            path += std::string(":") + folder;
    }
    return "PATH=" + path;
}

// The pointers lead into `strings`, which must outlive them unchanged; exec needs the null at the
// end to find where the list stops.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    p.reserve(strings.size() + 1);
    for (std::string& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Starts `argv` with standard input from /dev/null. Everything is built before the fork,
// so the child only opens, duplicates and executes.
pid_t spawn(std::vector<std::string> argv, const ChildOutputs& outputs, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> settings = {"MTOOLS_SKIP_CHECK=1", "LANG=C.UTF-8"};
    settings.insert(settings.end(), extraEnv.begin(), extraEnv.end());
    const auto setsPath = [](const std::string& entry) { return entry.rfind("PATH=", 0) == 0; };
    // A PATH given by the caller stands exactly as written, without the administration folders.
    if (std::none_of(extraEnv.begin(), extraEnv.end(), setsPath))
        settings.push_back(searchPathSetting());
    // LC_ALL and LC_MESSAGES would override LANG, so a setting inherited from the developer's
    // session could change the language of the output.
    std::vector<std::string> env = environmentWith(settings, {"LC_ALL", "LC_MESSAGES"});
    std::vector<char*> args = pointers(argv);
    std::vector<char*> envp = pointers(env);
    const std::string outPath = outputs.out.empty() ? "/dev/null" : outputs.out;
    const std::string errPath = outputs.err.empty() ? "/dev/null" : outputs.err;
    // Appending keeps what an earlier run wrote to the same file; otherwise each start empties it.
    const int errFlags = O_WRONLY | O_CREAT | (outputs.appendErr ? O_APPEND : O_TRUNC);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), errFlags, 0600);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execvpe(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    // Negative when the fork failed. A program that could not be executed still has a pid here and
    // shows up later as exit status 127.
    return pid;
}

constexpr int StartTimeoutMs = 10000;
constexpr int PollMs = 10;

// The exit status of a wait; 128 + the signal when a signal ended the program.
int exitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

std::string builtProgram(const std::string& inBuildFolder) {
    namespace fs = std::filesystem;
    const fs::path self = fs::read_symlink("/proc/self/exe");
    for (fs::path folder = self.parent_path(); folder != folder.root_path(); folder = folder.parent_path()) {
        if (!fs::exists(folder / "CMakeCache.txt"))
            continue;
        const fs::path program = folder / inBuildFolder;
        // The nearest build folder decides: a program missing there is an error, and no folder
        // further up is tried.
        if (!fs::exists(program))
            throw std::runtime_error(program.string() + " is not built");
        return program.string();
    }
    throw std::runtime_error("no build folder holds " + self.string());
}

ProgramRun runProgram(const std::vector<std::string>& argv) {
    // Output goes to files, not pipes, so a program that prints a lot cannot block on a full pipe
    // while this process waits for its end. The files are read before `scratch` goes out of scope.
    TempDir scratch;
    const std::string out = scratch.file("out"), err = scratch.file("err");
    const pid_t pid = spawn(argv, {out, err}, {});
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) < 0)
        return {};
    return {exitStatus(status), readFileText(out), readFileText(err)};
}

StartedProgram::StartedProgram(const std::vector<std::string>& argv) {
    pid_ = spawn(argv, {scratch_.file("out"), scratch_.file("err")}, {});
}

// The child is killed and reaped here, before the members are destroyed, so it is no longer
// writing when `scratch_` goes.
StartedProgram::~StartedProgram() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void StartedProgram::signal(int signal) const {
    // The guard matters: kill() with -1 would signal every process this user may signal.
    if (pid_ > 0)
        ::kill(pid_, signal);
}

std::string StartedProgram::errorSoFar() const { return readFileText(scratch_.file("err")); }

bool StartedProgram::waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before the deadline, so it gets at least one look even with a
    // time-out of 0.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

ProgramRun StartedProgram::finish() {
    int status = 0;
    if (pid_ <= 0 || ::waitpid(pid_, &status, 0) < 0)
        return {};
    // From here the destructor and signal() leave the pid alone, as the system may give the number
    // to another process. A second finish() returns the default status, -1.
    pid_ = -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), readFileText(scratch_.file("out")),
            readFileText(scratch_.file("err"))};
}

RunningPlayersim::RunningPlayersim(std::string binary, std::string folder, std::string devicePath,
                                   std::vector<std::string> args, const std::vector<std::string>& environment)
    : binary_(std::move(binary)),
      folder_(std::move(folder)),
      device_(std::move(devicePath)),
      logPath_(folder_ + "/playersim.log") {
    std::vector<std::string> argv = {binary_, "--dir", folder_};
    argv.insert(argv.end(), args.begin(), args.end());
    // A given path wins; otherwise the first VEXLINK_DEVICE entry supplies it, cut after the 15
    // characters of "VEXLINK_DEVICE=".
    if (!device_.empty())
        argv.insert(argv.end(), {"--device", device_});
    pid_ = spawn(argv, {"", logPath_, true}, environment);
    // Without --device the program takes the path from VEXLINK_DEVICE.
    for (const std::string& e : environment)
        if (device_.empty() && e.rfind("VEXLINK_DEVICE=", 0) == 0)
            device_ = e.substr(15);
    ready_ = pid_ > 0 && !device_.empty() && waitUntilServing();
}

bool RunningPlayersim::waitUntilServing() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
    for (;;) {
        int status = 0;
        // The end is checked before the socket, so a program that has quit is not reported as
        // serving because its socket file remains. This wait reaps it, so the status must be kept
        // for stop().
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            endStatus_ = exitStatus(status);
            return false;
        }
        std::error_code ec;
        if (std::filesystem::exists(device_, ec))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
    }
}

RunningPlayersim::~RunningPlayersim() {
    if (pid_ > 0 && !endStatus_)
        stop(SIGTERM);
}

int RunningPlayersim::stop(int signal) {
    // Checked first because `pid_` still holds the reaped child's number in this case.
    if (endStatus_)
        return *endStatus_;
    if (pid_ <= 0)
        return -1;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // An end by signal gives -1 here, where runProgram() would give 128 plus the signal, such as
    // 137 for SIGKILL.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string RunningPlayersim::log() const { return readFileText(logPath_); }

ProgramRun RunningPlayersim::ctl(const std::string& command) const {
    std::vector<std::string> argv = {binary_, "ctl", "--device", device_};
    // Words split at white space alone and quotes have no meaning, so one argument cannot contain
    // a space.
    std::istringstream words(command);
    for (std::string word; words >> word;)
        argv.push_back(word);
    return runProgram(argv);
}

}  // namespace testsupport

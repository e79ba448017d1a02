/*
 * Starts programs as child processes and turns what they leave behind into values a test can
 * compare. A child's output goes to files in a temporary folder, which are read back once it has
 * ended. The simulated player instead stays running for the life of its object, and client runs
 * are pointed at its socket. The helpers for disk images run external tools the same way and
 * filter the text they print.
 */
#include "CliProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace clitest {

namespace {

// A file that cannot be opened gives an empty string, so a missing log reads like an empty one.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns without waiting, so the caller must reap the child. An empty path sends that output to
// /dev/null.
int spawn(const std::vector<std::string>& argv, const std::string& outPath, const std::string& errPath) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int in = ::open("/dev/null", O_RDONLY);
        int out = outPath.empty() ? ::open("/dev/null", O_WRONLY) : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = errPath.empty() ? ::open("/dev/null", O_WRONLY) : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // These pointers refer to the strings in argv, which stay in place until execvp replaces
        // the process.
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        // The list must end in a null pointer for execvp. The locale is then fixed, with LC_ALL
        // and LC_MESSAGES removed because they would override LANG and could translate the texts
        // that tests compare. Status 127 means the program could not be started.
        args.push_back(nullptr);
        ::setenv("MTOOLS_SKIP_CHECK", "1", 1);
        ::setenv("LANG", "C.UTF-8", 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

}  // namespace

// Files take the output instead of pipes, so a child that prints a lot cannot block on a full pipe
// while the parent waits for it.
ProgramRun runProgram(const std::vector<std::string>& argv) {
    testsupport::TempDir scratch;
    const std::string out = scratch.file("out"), err = scratch.file("err");
    const int pid = spawn(argv, out, err);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal gets 128 plus its number, as in a shell: SIGTERM, 15, gives 143.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), slurp(out), slurp(err)};
}

RunningPlayersim::RunningPlayersim(std::vector<std::string> extraArgs) : device_(dir_.file("Vexlink0")) {
    std::vector<std::string> argv = {PLAYERSIM_PATH, "--dir", dir_.path(), "--device", device_};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    pid_ = spawn(argv, "", dir_.file("playersim.log"));
    // The socket appearing is the sign that the player is up. 400 waits of 25 ms allow about ten
    // seconds.
    for (int i = 0; i < 400 && !std::filesystem::exists(device_); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    if (!std::filesystem::exists(device_))
        throw std::runtime_error("playersim did not start: " + slurp(dir_.file("playersim.log")));
}

// Waits for the player to end before the members are destroyed, so its folder is not removed while
// it still writes there.
RunningPlayersim::~RunningPlayersim() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

ProgramRun RunningPlayersim::cli(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {PLAYERDESK_CLI_PATH, "--device", device_};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv);
}

std::string fsckFindings(const std::string& image) {
    const ProgramRun r = runProgram({"fsck.fat", "-n", image});
    std::istringstream lines(r.out + r.err);
    std::string line, findings;
    while (std::getline(lines, line)) {
        // Drops the version banner, the closing count of files and other routine lines, so that
        // what remains is a finding.
        if (line.rfind("fsck.fat ", 0) == 0 || line.find(" files, ") != std::string::npos ||
            line.rfind("Checking we can access", 0) == 0 || line.empty())
            continue;
        findings += line + "\n";
    }
    // A failing status is added as a finding, so a check that fails without printing anything does
    // not look like a sound image.
    if (r.status != 0)
        findings += "exit status " + std::to_string(r.status) + "\n";
    return findings;
}

std::vector<std::string> mdirNames(const std::string& image) {
    const ProgramRun r = runProgram({"mdir", "-b", "-i", image, "::"});
    std::vector<std::string> names;
    std::istringstream lines(r.out);
    std::string line;
    // mdir -b prints full paths, so "::/song.mp3" becomes "song.mp3"; lines without that prefix
    // are ignored.
    while (std::getline(lines, line))
        if (line.rfind("::/", 0) == 0)
            names.push_back(line.substr(3));
    return names;
}

std::string readWholeFile(const std::string& path) { return slurp(path); }

}  // namespace clitest

/*
 * Runs outside command-line tools through the shell and turns what they print into test results.
 * Both checks pass their command to the same runner, which returns standard output and an exit
 * status, and each puts the image path in shell quotes first. A status of 0 is what they take as
 * success.
 */
#include "ImageCheck.h"

#include <cstdio>
#include <sys/wait.h>

namespace transfertest {

std::string runCommand(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (status)
            *status = -1;
        return out;
    }
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        out.append(buffer, got);
    const int raw = ::pclose(pipe);
    // An end by signal gives -1, as a failed popen does, so 0 stands only for a normal exit with
    // code 0.
    if (status)
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

namespace {
// An inner quote closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
}  // namespace

bool imageIsClean(const std::string& image, std::string* report) {
    int status = 0;
    const std::string out = runCommand("fsck.fat -n " + quoted(image) + " 2>&1", &status);
    if (report)
        *report = out;
    // Besides the version line and the summary, fsck prints nothing for a clean volume; long-name
    // faults show up as text even when the status stays 0.
    int lines = 0;
    for (char c : out)
        lines += c == '\n';
    return status == 0 && lines == 2 && out.find("files,") != std::string::npos;
}

std::vector<std::uint8_t> mcopyOut(const std::string& image, const std::string& name, bool* ok) {
    int status = 0;
    const std::string out = runCommand("MTOOLS_SKIP_CHECK=1 mcopy -n -i " + quoted(image) + " " +
                                           quoted("::" + name) + " - 2>/dev/null",
                                       &status);
    if (ok)
        *ok = status == 0;
    return std::vector<std::uint8_t>(out.begin(), out.end());
}

}  // namespace transfertest

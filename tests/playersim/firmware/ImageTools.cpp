/*
 * Runs fsck.fat, mdir and mcopy on an image through the shell and turns their text, exit status
 * and extracted files into values a test can check. Every call goes through run(), with paths and
 * names quoted first. mcopyOut and mcopyIn pass file contents through a scratch file, which they
 * remove before returning.
 */
#include "ImageTools.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace simtest {

namespace {

// A single quote inside the text closes the string, adds an escaped quote and opens it again: a'b
// becomes 'a'\''b'.
std::string quote(const std::string& text) {
    std::string q = "'";
    for (char c : text)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Returns the exit code, or -1 when the pipe cannot be opened or the shell did not exit normally.
int run(const std::string& command, std::string* output) {
    // mtools refuses images whose size is not a whole number of its assumed tracks.
    const std::string line = "MTOOLS_SKIP_CHECK=1 " + command + " 2>&1";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe)
        return -1;
    char chunk[4096];
    std::size_t n;
    // Read to the end even when output is null, so that the tool is not cut off by a closed pipe
    // while it still writes.
    while ((n = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0)
        if (output)
            output->append(chunk, n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string scratchFile() {
    static int counter = 0;
    return (std::filesystem::temp_directory_path() /
            ("simtest-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
        .string();
}

}  // namespace

FsckReport fsckImage(const std::string& image) {
    FsckReport report;
    report.status = run("fsck.fat -n " + quote(image), &report.output);
    std::istringstream lines(report.output);
    std::vector<std::string> all;
    for (std::string l; std::getline(lines, l);)
        all.push_back(l);
    static const std::regex summary(R"(^.*: (\d+) files, (\d+)/(\d+) clusters$)");
    std::smatch m;
    // If the last line is no summary, the counts stay 0 and clean stays false.
    if (!all.empty() && std::regex_match(all.back(), m, summary)) {
        report.files = std::stoull(m[1]);
        report.usedClusters = std::stoull(m[2]);
        report.totalClusters = std::stoull(m[3]);
        report.clean = report.status == 0 && all.size() == 2 && all[0].rfind("fsck.fat", 0) == 0;
    }
    return report;
}

std::vector<std::string> mdirNames(const std::string& image) {
    std::string output;
    run("mdir -b -i " + quote(image) + " ::", &output);
    std::vector<std::string> names;
    std::istringstream lines(output);
    // run() mixes error text into the output, so only lines with the "::/" prefix count:
    // "::/A.mp3" gives "A.mp3".
    for (std::string l; std::getline(lines, l);)
        if (l.rfind("::/", 0) == 0)
            names.push_back(l.substr(3));
    return names;
}

std::vector<std::uint8_t> mcopyOut(const std::string& image, const std::string& name, bool* ok) {
    const std::string target = scratchFile();
    const int status = run("mcopy -n -i " + quote(image) + " " + quote("::" + name) + " " + quote(target), nullptr);
    std::ifstream in(target, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(target);
    if (ok)
        *ok = status == 0;
    return bytes;
}

bool mcopyIn(const std::string& image, const std::vector<std::uint8_t>& bytes, const std::string& name) {
    const std::string source = scratchFile();
    {
        // The end of this block closes the stream, so the bytes are written out before mcopy reads
        // the file.
        std::ofstream out(source, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const int status = run("mcopy -i " + quote(image) + " " + quote(source) + " " + quote("::" + name), nullptr);
    std::filesystem::remove(source);
    return status == 0;
}

}  // namespace simtest

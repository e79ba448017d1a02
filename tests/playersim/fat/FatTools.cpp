/*
 * Runs the system's FAT tools on an image and turns what they print into values a test can
 * compare. Each check builds a command with quoted paths, hands it to runTool and picks apart the
 * text that comes back. Error output is merged into that text, so a complaint from a tool, or from
 * the shell when the tool is not installed, reaches the parsers as well.
 */
#include "FatTools.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <sys/wait.h>

namespace fattest {
namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

// Inside single quotes the shell takes everything literally except the quote itself, so that one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

ToolResult runTool(const std::string& command) {
    std::string full = "MTOOLS_SKIP_CHECK=1 LC_ALL=C.UTF-8 " + command + " 2>&1";
    ToolResult result;
    FILE* pipe = ::popen(full.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
    // Called only after reading to the end, since a tool blocked on a full pipe would never exit.
    // A failed wait or an end by signal gives -1.
    int status = ::pclose(pipe);
    result.status = (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::string> fsckFindings(const std::string& image) {
    ToolResult r = runTool("fsck.fat -n " + shellQuote(image));
    // Both patterns must match the whole line, so a finding that merely contains such text is
    // kept. A summary looks like "v.img: 3 files, 9/2000 clusters".
    static const std::regex version(R"(^fsck\.fat \S+ \(.*\)$)");
    static const std::regex summary(R"(^.*: \d+ files, \d+/\d+ clusters$)");
    std::vector<std::string> findings;
    for (const std::string& line : lines(r.output))
        if (!std::regex_match(line, version) && !std::regex_match(line, summary)) findings.push_back(line);
    // Reported as a finding of its own, so a tool that fails without printing anything does not
    // pass for a clean volume.
    if (r.status != 0) findings.push_back("exit status " + std::to_string(r.status));
    return findings;
}

FsckLayout fsckLayout(const std::string& image) {
    ToolResult r = runTool("fsck.fat -n -v " + shellQuote(image));
    FsckLayout layout;
    std::smatch m;
    static const std::regex bits(R"((\d+) bit entries)");
    static const std::regex clusters(R"((\d+) data clusters)");
    // A phrase that is not found leaves its field at 0, which no real volume has.
    if (std::regex_search(r.output, m, bits)) layout.fatBits = static_cast<unsigned>(std::stoul(m[1]));
    if (std::regex_search(r.output, m, clusters)) layout.clusters = std::stoull(m[1]);
    return layout;
}

std::vector<std::string> mdirNames(const std::string& image) {
    ToolResult r = runTool("mdir -b -i " + shellQuote(image) + " ::");
    std::vector<std::string> names;
    for (const std::string& line : lines(r.output)) {
        // Only a prefix at position 0 counts: "::/Folder/" becomes "Folder/", and the slash at the
        // end marks a folder.
        if (line.rfind("::/", 0) == 0)
            names.push_back(line.substr(3));
        else if (!line.empty())
            names.push_back("unexpected mdir output: " + line);
    }
    return names;
}

std::string mdirLine(const std::string& image, const std::string& name) {
    ToolResult r = runTool("mdir -i " + shellQuote(image) + " ::");
    for (const std::string& line : lines(r.output))
        if (line.size() >= name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0)
            return line;
    return {};
}

bool mcopyOut(const std::string& image, const std::string& name, const std::string& outPath,
              std::vector<std::uint8_t>& bytes) {
    // The options let mcopy overwrite outPath without stopping to ask, so one path can serve for
    // several files. When it fails, bytes keeps what it held.
    ToolResult r = runTool("mcopy -n -o -i " + shellQuote(image) + " " + shellQuote("::" + name) + " " +
                           shellQuote(outPath));
    if (r.status != 0) return false;
    std::ifstream in(outPath, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace fattest

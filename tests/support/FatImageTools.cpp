// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FatImageTools.h"

#include "support/FileBytes.h"
#include "support/ProgramRunner.h"
#include "support/TempDir.h"

#include <regex>
#include <sstream>

namespace testsupport {

namespace {

// Runs fsck.fat and mtools through the shell and turns their printed text into values a test can
// compare. Commands are built as strings, so image paths and file names pass through shellQuote
// before runTool. The fsck functions only read the image and sort or search the printed lines,
// while mcopyIn changes it. File contents travel through a scratch folder, since mcopy works with
// files.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

}  // namespace

// Nothing is special to the shell inside single quotes except the quote itself, which has to close
// the text, appear escaped and open it again: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

ToolResult runTool(const std::string& command) {
    // The streams are joined inside the shell, which keeps messages and normal output in the order
    // they were printed.
    const ProgramRun run = runProgram({"/bin/sh", "-c", command + " 2>&1"});
    return {run.status, run.out + run.err};
}

FsckReport fsckImage(const std::string& image) {
    static const std::regex version(R"(^fsck\.fat \S+ \(.*\)$)");
    // For example, "a.img: 3 files, 12/2000 clusters" gives 3 files, 12 used clusters and 2000 in
    // total.
    static const std::regex summary(R"(^.*: (\d+) files, (\d+)/(\d+) clusters$)");
    const ToolResult r = runTool("fsck.fat -n " + shellQuote(image));
    FsckReport report;
    report.status = r.status;
    report.output = r.output;
    const std::vector<std::string> all = lines(r.output);
    std::smatch m;
    for (const std::string& line : all) {
        if (std::regex_match(line, m, summary)) {
            report.files = std::stoull(m[1]);
            report.usedClusters = std::stoull(m[2]);
            report.totalClusters = std::stoull(m[3]);
        } else if (!std::regex_match(line, version)) {
            report.findings.push_back(line);
        }
    }
    // A failure that prints nothing unusual still leaves a finding, so an empty list also means
    // status 0.
    if (r.status != 0)
        report.findings.push_back("exit status " + std::to_string(r.status));
    // Stricter than having no findings: the version and the summary must both be there, in that
    // order. A run with status 0 and no output has no findings yet is not clean.
    report.clean =
        r.status == 0 && all.size() == 2 && std::regex_match(all[0], version) && std::regex_match(all[1], summary);
    return report;
}

std::vector<std::string> fsckFindings(const std::string& image) { return fsckImage(image).findings; }

FsckLayout fsckLayout(const std::string& image) {
    static const std::regex bits(R"((\d+) bit entries)");
    static const std::regex clusters(R"((\d+) data clusters)");
    // The verbose mode prints the boot sector's figures. A figure that does not turn up stays 0,
    // which no real volume has, so a comparison with the expected layout fails.
    const ToolResult r = runTool("fsck.fat -n -v " + shellQuote(image));
    FsckLayout layout;
    std::smatch m;
    if (std::regex_search(r.output, m, bits))
        layout.fatBits = static_cast<unsigned>(std::stoul(m[1]));
    if (std::regex_search(r.output, m, clusters))
        layout.clusters = std::stoull(m[1]);
    return layout;
}

std::vector<std::string> mdirNames(const std::string& image) {
    const ToolResult r = runTool("mdir -b -i " + shellQuote(image) + " ::");
    std::vector<std::string> names;
    for (const std::string& line : lines(r.output)) {
        // A name comes as "::/MEMO.TXT" and loses its first three characters; other non-empty
        // lines are kept with a label so that an error message cannot pass for a short listing.
        if (line.rfind("::/", 0) == 0)
            names.push_back(line.substr(3));
        else if (!line.empty())
            names.push_back("unexpected mdir output: " + line);
    }
    return names;
}

std::string mdirLine(const std::string& image, const std::string& name) {
    const ToolResult r = runTool("mdir -i " + shellQuote(image) + " ::");
    for (const std::string& line : lines(r.output))
        if (line.size() >= name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0)
            return line;
    return {};
}

std::vector<std::uint8_t> mcopyOut(const std::string& image, const std::string& name, bool* ok) {
    TempDir scratch;
    const std::string target = scratch.file("extracted");
    // -n and -o stop mcopy from asking before it overwrites, as there is nobody to answer.
    const ToolResult r =
        runTool("mcopy -n -o -i " + shellQuote(image) + " " + shellQuote("::" + name) + " " + shellQuote(target));
    if (ok)
        *ok = r.status == 0;
    // The bytes are read while `scratch` is still in scope. Empty bytes alone do not tell an empty
    // file from a failed copy; that takes `ok`.
    return readFileBytes(target);
}

bool mcopyIn(const std::string& image, const std::vector<std::uint8_t>& bytes, const std::string& name) {
    TempDir scratch;
    const std::string source = scratch.file("source");
    // The source must be fully written before mcopy starts, and its own name does not matter,
    // since the target after "::" sets the name in the image.
    writeFileBytes(source, bytes);
    return runTool("mcopy -i " + shellQuote(image) + " " + shellQuote(source) + " " + shellQuote("::" + name)).status ==
           0;
}

}  // namespace testsupport

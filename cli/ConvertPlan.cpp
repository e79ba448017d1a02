// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ConvertPlan.h"

#include "transfers/NameText.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace cli {

namespace {

// Decides which of the named files are converted and where each MP3 goes, looking at the disk
// without changing it. planConversions passes the files one by one to refusalOf, with two sets
// shared by all calls: the input files seen and the output paths claimed. The first check that
// fails gives the reason; an empty Cause means accepted.
constexpr char VoiceEnding[] = ".G726";  // ASCII letter case ignored
constexpr char Mp3Ending[] = ".mp3";

bool endsWithVoiceEnding(const std::string& path) {
    // The path is put in upper case first, so VoiceEnding must stay in upper case to match.
    return transfers::endsWith(transfers::upperAscii(path), VoiceEnding);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What the system said about a path it could not look at, in words.
std::string pathProblem(int error) {
    switch (error) {
    case ENOENT: return "does not exist";
    case ENAMETOOLONG: return "has a name or path too long for the system";
    case ENOTDIR: return "is not in a folder (a part of its path is a file)";
    case ELOOP: return "is reached through too many symbolic links";
    default: return std::string("cannot be reached: ") + std::strerror(error);
    }
}

Cause refusalOf(const std::string& given, const std::string& outputDir, PlannedVoiceFile& file,
                std::set<std::pair<dev_t, ino_t>>& inputs, std::set<std::string>& outputs) {
    if (!endsWithVoiceEnding(given))
        return "is not a voice file (.g726)";
    // stat follows symbolic links, so a link to a voice file is taken and has its target's
    // identity below.
    struct stat info {};
    if (::stat(given.c_str(), &info) != 0)
        return pathProblem(errno);
    if (!S_ISREG(info.st_mode))
        return "is not a regular file";
    if (::access(given.c_str(), R_OK) != 0)
        return std::string("cannot be read: ") + std::strerror(errno);
    // Device and inode tell files apart, not the spelling: "a.g726", "./a.g726" and a hard link to
    // it count as one.
    if (!inputs.insert({info.st_dev, info.st_ino}).second)
        return "is named twice (converted once)";
    file.size = static_cast<std::uint64_t>(info.st_size);
    // "in/a.g726" becomes "in/a.g726.mp3", or "out/a.g726.mp3" with the output folder "out" or
    // "out/".
    file.output = outputDir.empty()
                      ? given + Mp3Ending
                      : (outputDir.back() == '/' ? outputDir : outputDir + '/') + nameOf(given) + Mp3Ending;
    // Happens when files of one name from two folders go to one output folder; the first one named
    // keeps the path.
    if (!outputs.insert(file.output).second)
        return {"has the output " + file.output + " of another file", "has the output of another file"};
    struct stat existing {};
    // lstat does not follow links, so even a dangling link at the output path counts as existing.
    if (::lstat(file.output.c_str(), &existing) == 0)
        return outputExists(file.output);
    // Still the errno of the lstat above, so no other call may come between. ENOENT is the good
    // case: the path is free.
    if (errno != ENOENT) {
        const std::string problem = pathProblem(errno);
        return {"output " + file.output + " " + problem, "has an output that " + problem};
    }
    return {};
}

}  // namespace

Cause outputExists(const std::string& output) { return {"output " + output + " exists", "has an output that exists"}; }

std::vector<PlannedVoiceFile> planConversions(const std::vector<std::string>& given, const std::string& outputDir) {
    std::vector<PlannedVoiceFile> plan;
    std::set<std::pair<dev_t, ino_t>> inputs;
    std::set<std::string> outputs;
    for (const std::string& path : given) {
        PlannedVoiceFile file;
        file.given = path;
        // Also fills in file.size and file.output, but only as far as the checks got.
        file.refusal = refusalOf(path, outputDir, file, inputs, outputs);
        plan.push_back(std::move(file));
    }
    return plan;
}

}  // namespace cli

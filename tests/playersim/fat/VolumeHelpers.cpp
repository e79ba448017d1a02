// SPDX-License-Identifier: GPL-3.0-or-later
#include "VolumeHelpers.h"

#include "platform/CodePage.h"
#include "support/FatImageTools.h"

#include <algorithm>

namespace fattest {

// Builds file requests, writes them into a FAT volume, and compares what fsck.fat, mdir and mcopy
// find in an image with what the volume itself reports. A request from newFile goes to writeFile;
// the check functions then walk the volume's list and ask the tools about the image. The name
// functions turn a listed entry into the spelling mtools uses, which serves both to compare names
// and to ask mcopy for a file. Problems are collected rather than ending the walk, so one failure
// message shows them together.
playersim::FatNewFile newFile(const std::string& shortName, const std::string& longNameUtf8, std::uint32_t size) {
    playersim::FatNewFile file;
    // A name under 11 bytes is padded with spaces and a longer one is cut. Bytes go through
    // unchanged, those from 0x80 up included.
    for (std::size_t i = 0; i < file.shortName.size(); ++i)
        file.shortName[i] = i < shortName.size() ? static_cast<std::uint8_t>(shortName[i]) : ' ';
    std::u16string units = platform::utf8ToUtf16(longNameUtf8);
    file.longName.assign(units.begin(), units.end());
    // The top seven bits count years from 1980 (45), the next four hold the month (4), the last
    // five the day (15).
    file.date = 0x5A8F;  // 2025-04-15
    file.time = 0x6C40;  // 13:34:00
    file.size = size;
    return file;
}

std::string writeFile(playersim::FatVolume& volume, const playersim::FatNewFile& file,
                      const std::vector<std::uint8_t>& data) {
    std::string error;
    auto writer = volume.beginFile(file, &error);
    if (!writer)
        return "refused: " + error;
    // Pieces that never line up with clusters.
    for (std::size_t at = 0, piece = 1; at < data.size(); at += piece, piece = piece * 7 % 65521 + 1) {
        // The last piece is cut to what is left, so that `at` lands exactly on the end. Before
        // that the lengths run 1, 8, 57, 400, 2801 and so on; the added 1 keeps a piece from being
        // empty, which would loop for ever.
        piece = std::min(piece, data.size() - at);
        if (!writer->append(data.data() + at, piece, &error))
            return "append failed: " + error;
    }
    // Empty data skips the loop and is still committed, so an empty file can be made this way.
    if (!writer->commit(&error))
        return "commit failed: " + error;
    return {};
}

std::string storedShortName(const playersim::FatFileInfo& info) {
    return std::string(info.shortEntry.begin(), info.shortEntry.begin() + 11);
}

std::string longNameUtf8(const playersim::FatFileInfo& info) {
    return platform::utf16ToUtf8(std::u16string(info.longName.begin(), info.longName.end()));
}

std::string shortNameShown(const playersim::FatFileInfo& info) {
    std::string name = storedShortName(info);
    std::string base = name.substr(0, 8), ext = name.substr(8);
    // For a part that is all spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole part is erased. "SHORT   TXT" becomes "SHORT.TXT".
    base.erase(base.find_last_not_of(' ') + 1);
    ext.erase(ext.find_last_not_of(' ') + 1);
    return ext.empty() ? base : base + "." + ext;
}

std::string displayName(const playersim::FatFileInfo& info) {
    return info.longName.empty() ? shortNameShown(info) : longNameUtf8(info);
}

std::vector<std::string> toolDisagreements(const std::string& image, const playersim::FatVolume& volume) {
    using namespace testsupport;
    std::vector<std::string> problems;
    for (const std::string& finding : fsckFindings(image))
        problems.push_back("fsck.fat: " + finding);

    std::vector<playersim::FatFileInfo> files = volume.list();
    std::vector<std::string> listed;
    listed.reserve(files.size());
    for (const auto& f : files)
        listed.push_back(displayName(f));
    std::vector<std::string> seen = mdirNames(image);
    if (seen != listed) {
        std::string text = "mdir shows";
        for (const auto& s : seen)
            text += " [" + s + "]";
        text += " but the volume lists";
        for (const auto& s : listed)
            text += " [" + s + "]";
        problems.push_back(text);
    }

    // One index serves `files`, `listed` and readFile, so all three must keep the order of list().
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::vector<std::uint8_t> ours, theirs;
        std::string error;
        if (!volume.readFile(i, ours, &error)) {
            problems.push_back("readFile " + listed[i] + ": " + error);
            continue;
        }
        if (ours.size() != files[i].size)
            problems.push_back("readFile size differs for " + listed[i]);
        if (files[i].size == 0)
            continue;  // mdir showed its name; there are no bytes to compare
        bool extracted = false;
        theirs = mcopyOut(image, listed[i], &extracted);
        if (!extracted)
            problems.push_back("mcopy cannot extract " + listed[i]);
        else if (ours != theirs)
            problems.push_back("mcopy extracts other bytes for " + listed[i]);
    }
    return problems;
}

::testing::AssertionResult toolsAgree(const std::string& image, const playersim::FatVolume& volume) {
    const std::vector<std::string> problems = toolDisagreements(image, volume);
    if (problems.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(problems);
}

::testing::AssertionResult everyNameReadsItsOwnFile(const std::string& image, const playersim::FatVolume& volume) {
    std::vector<std::string> problems;
    const std::vector<playersim::FatFileInfo> files = volume.list();
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::vector<std::uint8_t> ours;
        std::string error;
        if (!volume.readFile(i, ours, &error)) {
            problems.push_back("readFile " + displayName(files[i]) + ": " + error);
            continue;
        }
        // A file without a long name is tried by its short name alone. Empty files are not skipped
        // here, unlike in toolDisagreements.
        std::vector<std::string> names = {shortNameShown(files[i])};
        if (!files[i].longName.empty())
            names.push_back(longNameUtf8(files[i]));
        for (const std::string& name : names) {
            bool extracted = false;
            const std::vector<std::uint8_t> theirs = testsupport::mcopyOut(image, name, &extracted);
            if (!extracted)
                problems.push_back("mcopy cannot extract " + name);
            else if (theirs != ours)
                problems.push_back("mcopy ::" + name + " extracts another file than " + displayName(files[i]));
        }
    }
    if (problems.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(problems);
}

}  // namespace fattest

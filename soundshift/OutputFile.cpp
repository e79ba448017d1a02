// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/OutputFile.h"

#include <cerrno>
#include <random>

namespace soundshift {

namespace {

// Writes a file that gets its final name only in commit(). The constructor first tries a file
// without a name and falls back to a random temporary one; whether temporary_ is empty then tells
// commit() to link or to move, and the destructor whether there is a name to remove. Failures
// leave their errno in error_.
constexpr int NameAttempts = 100;
constexpr int SuffixLength = 8;
constexpr char TemporaryEnding[] = ".part";

std::string randomSuffix() {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    // The bounds are inclusive and sizeof counts the closing 0: 37 - 2 = 35 is the index of the
    // last character.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string suffix;
    for (int i = 0; i < SuffixLength; ++i)
        suffix += Letters[pick(device)];
    return suffix;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// ".XXXXXXXX.part" in the folder of `path`: no longer than any name.
std::string temporaryNameFor(const std::string& path) {
    return folderOf(path) + "." + randomSuffix() + TemporaryEnding;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    const std::string folder = folderOf(path_);
    file_ = platform::PcFile::createUnnamed(folder.empty() ? std::string(".") : folder);
    if (file_.isOpen())
        return;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        temporary_ = temporaryNameFor(path_);
        bool taken = false;
        file_ = platform::PcFile::createNew(temporary_, taken);
        if (file_.isOpen())
            return;
        // Another name helps only when this one was taken; other failures end the attempts.
        if (!taken)
            break;
    }
    error_ = errno;
    // The last name tried may belong to someone else's file; clearing it keeps the destructor from
    // removing that.
    temporary_.clear();
}

OutputFile::~OutputFile() {
    file_.close();
    if (!committed_ && !temporary_.empty())
        platform::removePcFile(temporary_);
}

bool OutputFile::append(const std::uint8_t* data, std::size_t size) {
    if (file_.writeAll(data, size))
        return true;
    error_ = errno;
    return false;
}

bool OutputFile::writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
    if (file_.writeAt(offset, data, size))
        return true;
    error_ = errno;
    return false;
}

int OutputFile::commit() {
    if (!file_.flush())
        return error_ = errno;
    if (temporary_.empty()) {
        bool existed = false;
        if (!file_.linkAs(path_, existed))
            return error_ = errno;
        file_.close();
        committed_ = true;
        return 0;
    }
    file_.close();
    // When the move fails, committed_ stays false, so the destructor removes the temporary file.
    if (!platform::movePcFileNoReplace(temporary_, path_))
        return error_ = errno;
    committed_ = true;
    return 0;
}

}  // namespace soundshift

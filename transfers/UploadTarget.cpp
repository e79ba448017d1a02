// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/UploadTarget.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace transfers {

namespace {

// Writes one file so that its final name appears only with complete contents. The constructor
// opens a nameless file, or a named temporary one where that fails; write() gathers data,
// writeGathered() passes it on, and commit() flushes the file and then links or renames it into
// place. After a failed write the object is unhealthy: later data are ignored and commit() gives
// up. abandon() can run more than once, also from the destructor after a commit, because an empty
// tempPath_ means that there is nothing to remove.
constexpr std::size_t MaxBaseInTempName = 200;  // keeps the temporary name below NAME_MAX
constexpr int CreateAttempts = 64;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// ".NAME.XXXXXXXX.part" beside `target`, with a fresh random part each call.
class TemporaryNames {
public:
    explicit TemporaryNames(const std::string& target) : random_(std::random_device()()) {
        const std::size_t slash = target.rfind('/');
        const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
        // The leading dot hides the file, and cutting the base keeps the whole name to at most 1 +
        // 200 + 1 + 8 + 5 = 215 bytes.
        prefix_ = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "." +
                  base.substr(0, MaxBaseInTempName) + ".";
    }
    std::string next() {
        char suffix[16];
        std::snprintf(suffix, sizeof(suffix), "%08x", static_cast<unsigned>(random_()));
        return prefix_ + suffix + ".part";
    }

private:
    std::string prefix_;
    std::mt19937 random_;
};

}  // namespace

bool isSafePlayerName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    // The length 3 is needed: without it the string would end at the NUL, and only the two slashes
    // would be searched for.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

UploadTarget::UploadTarget(std::string targetPath) : target_(std::move(targetPath)) {
    file_ = PcFile::createUnnamed(folderOf(target_));
    unnamed_ = file_.isOpen();
    if (!unnamed_)
        createNamedTemporary();
}

void UploadTarget::createNamedTemporary() {
    TemporaryNames names(target_);
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        const std::string candidate = names.next();
        bool taken = false;
        PcFile file = PcFile::createNew(candidate, taken);
        if (file.isOpen()) {
            tempPath_ = candidate;
            file_ = std::move(file);
            return;
        }
        // Only a name already in use is worth another try; a different error ends the loop and is
        // kept as the cause.
        if (!taken)
            break;
    }
    noteFailure();
}

bool UploadTarget::nameTemporary() {
    TemporaryNames names(target_);
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        const std::string candidate = names.next();
        bool taken = false;
        if (file_.linkAs(candidate, taken)) {
            tempPath_ = candidate;
            return true;
        }
        if (!taken)
            break;
    }
    noteFailure();
    return false;
}

void UploadTarget::noteFailure() {
    if (failure_.empty())
        failure_ = platform::lastPcErrorText();
}

void UploadTarget::write(const std::uint8_t* data, std::size_t count) {
    if (!healthy())
        return;
    if (gathered_.capacity() < GatherBytes)
        gathered_.reserve(GatherBytes);
    while (count > 0) {
        // Fills the buffer to exactly GatherBytes, so 256 blocks of 4096 bytes go out as one write
        // of 1 MiB.
        const std::size_t part = std::min(count, GatherBytes - gathered_.size());
        gathered_.insert(gathered_.end(), data, data + part);
        data += part;
        count -= part;
        if (gathered_.size() == GatherBytes)
            writeGathered();
    }
}

void UploadTarget::writeGathered() {
    if (healthy() && !gathered_.empty() && !file_.writeAll(gathered_.data(), gathered_.size())) {
        noteFailure();
        healthy_ = false;
    }
    written_ += gathered_.size();
    gathered_.clear();
    // With full buffers this holds after each eighth one, as 8 x 1 MiB is WriteBackBytes.
    if (healthy() && written_ - writeBackFrom_ >= WriteBackBytes) {
        // Only starts the write-back; the flush before the rename still waits for all of it.
        file_.startWriteBack(writeBackFrom_, written_ - writeBackFrom_);
        writeBackFrom_ = written_;
    }
}

bool UploadTarget::commit() {
    // Sends out the last, partly filled buffer. That write can still fail, so health is checked
    // after it.
    writeGathered();
    if (!healthy()) {
        abandon();
        return false;
    }
    file_.takeAccessRightsOf(target_);
    if (!file_.flush()) {
        noteFailure();
        abandon();
        return false;
    }
    if (unnamed_) {
        // A new file gets its name in one step; a file that replaces another is named
        // beside it first and then renamed over it.
        bool existed = false;
        if (file_.linkAs(target_, existed)) {
            file_.close();
            return finishCommit();
        }
        if (!existed || !nameTemporary()) {
            noteFailure();
            abandon();
            return false;
        }
    }
    file_.close();
    if (!platform::replacePcFile(tempPath_, target_)) {
        noteFailure();
        platform::removePcFile(tempPath_);
        tempPath_.clear();
        return false;
    }
    // The rename has used up the temporary name, so the destructor must not try to remove it.
    tempPath_.clear();
    return finishCommit();
}

bool UploadTarget::finishCommit() {
    // Set before the folder is flushed, whose outcome does not change the result.
    committed_ = true;
    platform::flushPcFolder(folderOf(target_));
    return true;
}

void UploadTarget::abandon() {
    gathered_ = {};
    file_.close();
    if (!tempPath_.empty())
        platform::removePcFile(tempPath_);
    tempPath_.clear();
}

}  // namespace transfers

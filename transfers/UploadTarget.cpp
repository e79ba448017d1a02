#include "transfers/UploadTarget.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace transfers {

namespace {

constexpr std::size_t MaxBaseInTempName = 200;  // keeps the temporary name below NAME_MAX
constexpr int CreateAttempts = 64;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool isSafePlayerName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

UploadTarget::UploadTarget(std::string targetPath) : target_(std::move(targetPath)) {
    const std::size_t slash = target_.rfind('/');
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    const std::string prefix = (slash == std::string::npos ? std::string() : target_.substr(0, slash + 1)) + "." +
                               base.substr(0, MaxBaseInTempName) + ".";
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof(suffix), "%08x", static_cast<unsigned>(random()));
        const std::string candidate = prefix + suffix + ".part";
        bool taken = false;
        PcFile file = PcFile::createNew(candidate, taken);
        if (file.isOpen()) {
            tempPath_ = candidate;
            file_ = std::move(file);
            return;
        }
        if (!taken)
            return;
    }
}

void UploadTarget::write(const std::uint8_t* data, std::size_t count) {
    if (!healthy())
        return;
    if (gathered_.capacity() < GatherBytes)
        gathered_.reserve(GatherBytes);
    while (count > 0) {
        const std::size_t part = std::min(count, GatherBytes - gathered_.size());
        gathered_.insert(gathered_.end(), data, data + part);
        data += part;
        count -= part;
        if (gathered_.size() == GatherBytes)
            writeGathered();
    }
}

void UploadTarget::writeGathered() {
    if (healthy() && !gathered_.empty() && !file_.writeAll(gathered_.data(), gathered_.size()))
        healthy_ = false;
    written_ += gathered_.size();
    gathered_.clear();
    if (healthy() && written_ - writeBackFrom_ >= WriteBackBytes) {
        // Only starts the write-back; the flush before the rename still waits for all of it.
        file_.startWriteBack(writeBackFrom_, written_ - writeBackFrom_);
        writeBackFrom_ = written_;
    }
}

bool UploadTarget::commit() {
    writeGathered();
    if (!healthy()) {
        abandon();
        return false;
    }
    file_.takeAccessRightsOf(target_);
    const bool flushed = file_.flush();
    file_.close();
    if (!flushed || !platform::replacePcFile(tempPath_, target_)) {
        platform::removePcFile(tempPath_);
        tempPath_.clear();
        return false;
    }
    tempPath_.clear();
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

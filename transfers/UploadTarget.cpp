#include "transfers/UploadTarget.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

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
        PcFile file(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.isOpen()) {
            tempPath_ = candidate;
            file_ = std::move(file);
            return;
        }
        if (errno != EEXIST)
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
        ::sync_file_range(file_.fd(), static_cast<off_t>(writeBackFrom_), static_cast<off_t>(written_ - writeBackFrom_),
                          SYNC_FILE_RANGE_WRITE);
        writeBackFrom_ = written_;
    }
}

bool UploadTarget::commit() {
    writeGathered();
    if (!healthy()) {
        abandon();
        return false;
    }
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(file_.fd(), existing.st_mode & 07777);
    const bool flushed = ::fsync(file_.fd()) == 0;
    file_.close();
    if (!flushed || ::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
        return false;
    }
    tempPath_.clear();
    committed_ = true;
    PcFile folder(::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isOpen())
        ::fsync(folder.fd());
    return true;
}

void UploadTarget::abandon() {
    gathered_ = {};
    file_.close();
    if (!tempPath_.empty())
        ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

}  // namespace transfers

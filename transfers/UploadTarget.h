// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where an uploaded file is written: a temporary file beside the target, put in the target's
// place only once the whole file has arrived and is on disk. Until then the target (a file
// the user agreed to overwrite) stays as it was; an abandoned transfer leaves nothing.
// Where the file system allows, the temporary file has no name until then, so that even a
// program killed mid-transfer leaves nothing behind; elsewhere it is a hidden
// ".NAME.XXXXXXXX.part" beside the target.
//
// The blocks are gathered into large writes, and the disk is asked to start writing each
// few MiB back as soon as they are written, so that the flush before the rename finds
// little left to do.

#include "transfers/PcFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace transfers {

// Whether a player file name can name a file inside the chosen PC folder: not empty, not
// "." or "..", and without '/', '\' or a NUL.
bool isSafePlayerName(const std::string& name);

class UploadTarget {
public:
    // Creates the temporary file; `isOpen()` tells whether that worked.
    explicit UploadTarget(std::string targetPath);
    ~UploadTarget() { abandon(); }
    UploadTarget(const UploadTarget&) = delete;
    UploadTarget& operator=(const UploadTarget&) = delete;

    // Bytes gathered before they are written; written bytes between two starts of write-back.
    static constexpr std::size_t GatherBytes = 1 << 20;
    static constexpr std::uint64_t WriteBackBytes = 8u << 20;

    bool isOpen() const { return file_.isOpen(); }
    // False once any write failed (or the file could not be created). A write is found
    // failed when the gathered bytes go out, at the latest on commit().
    bool healthy() const { return file_.isOpen() && healthy_; }
    void write(const std::uint8_t* data, std::size_t count);
    // Flushes the file, gives it the mode an existing target had, and renames it over the
    // target. False (and nothing left behind) when any step fails.
    bool commit();
    // Closes and removes the temporary file.
    void abandon();

    // True once the file was renamed over the target.
    bool committed() const { return committed_; }
    // Why the file could not be created, written or put in place, in the system's words.
    const std::string& failure() const { return failure_; }

private:
    void createNamedTemporary();
    // Gives the nameless file a temporary name beside the target; false when none was free.
    bool nameTemporary();
    bool finishCommit();
    // Keeps the first failure's cause.
    void noteFailure();
    // Writes what is gathered, and starts the write-back of what is written since the last start.
    void writeGathered();

    std::string target_;
    std::string tempPath_;
    PcFile file_;
    bool healthy_ = true;
    bool committed_ = false;
    bool unnamed_ = false;
    std::string failure_;
    std::vector<std::uint8_t> gathered_;
    std::uint64_t written_ = 0;        // bytes written to the file
    std::uint64_t writeBackFrom_ = 0;  // where the write-back not yet started begins
};

}  // namespace transfers

#pragma once
// Where an uploaded file is written: a temporary file beside the target, renamed over the
// target only once the whole file has arrived and is on disk. Until then the target (a file
// the user agreed to overwrite) stays as it was; an abandoned transfer leaves nothing.

#include "transfers/PcFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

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

    bool isOpen() const { return file_.isOpen(); }
    // False once any write failed (or the file could not be created).
    bool healthy() const { return file_.isOpen() && healthy_; }
    void write(const std::uint8_t* data, std::size_t count);
    // Flushes the file, gives it the mode an existing target had, and renames it over the
    // target. False (and nothing left behind) when any step fails.
    bool commit();
    // Closes and removes the temporary file.
    void abandon();

    // True once the file was renamed over the target.
    bool committed() const { return committed_; }
    const std::string& temporaryPath() const { return tempPath_; }

private:
    std::string target_;
    std::string tempPath_;
    PcFile file_;
    bool healthy_ = true;
    bool committed_ = false;
};

}  // namespace transfers

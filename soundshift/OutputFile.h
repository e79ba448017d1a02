// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MP3 file being written: a temporary file beside its place (a hidden name in the same
// folder, so the move is a rename on one file system), moved into place only when it is
// complete, and never over a file that is there by then. Until then the file is removed
// when this object goes, whatever ended the conversion.

#include "platform/PcFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace soundshift {

class OutputFile {
public:
    // Creates the temporary file for `path`; error() is its errno when that failed.
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int error() const { return error_; }

    // Appends; false (errno in error()) on a failure.
    bool append(const std::uint8_t* data, std::size_t size);
    // Overwrites bytes written before; false on a failure.
    bool writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size);
    // Makes the data durable and moves the file into place: 0, EEXIST when a file is at
    // the path, or another errno.
    int commit();

private:
    std::string path_;
    std::string temporary_;
    platform::PcFile file_;
    int error_ = 0;
    bool committed_ = false;
};

}  // namespace soundshift

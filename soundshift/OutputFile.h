// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MP3 file being written: a file without a name in the folder of its place, given its
// name only when it is complete, and never over a file that is there by then. Nothing of it
// is visible before, and nothing is left when the conversion ends otherwise, even by a kill.
// Where the file system has no files without names, a short hidden temporary name in the
// same folder is used instead (any name that is legal for the output fits), moved into place
// at the end and removed when this object goes without that.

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
    std::string temporary_;  // empty: the file has no name until commit()
    platform::PcFile file_;
    int error_ = 0;
    bool committed_ = false;
};

}  // namespace soundshift

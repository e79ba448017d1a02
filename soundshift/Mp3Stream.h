// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes LAME's frames into the output file after the ID3v2 tag and, at the end, the tag
// frame at the stream's start: LAME's own when it wrote its placeholder, otherwise an Info
// frame of ours, whose room is kept before the first audio frame as soon as LAME's first
// bytes show that it writes none.

#include "soundshift/Mp3Encoder.h"
#include "soundshift/OutputFile.h"

#include <cstdint>
#include <vector>

namespace soundshift {

class Mp3Stream {
public:
    // The stream starts at `start` bytes into `output` (after the ID3v2 tag).
    Mp3Stream(OutputFile& output, const Mp3Encoder& encoder, std::uint64_t start)
        : output_(output), encoder_(encoder), start_(start) {}

    // Appends bytes LAME gave out; false on a write failure.
    bool append(const std::vector<std::uint8_t>& bytes);
    // After LAME's flush and its last bytes: writes the tag frame; false on a write failure.
    bool finish();
    const OutputFile& output() const { return output_; }

private:
    OutputFile& output_;
    const Mp3Encoder& encoder_;
    std::uint64_t start_;
    bool begun_ = false;
    std::size_t ownFrameSize_ = 0;  // room kept for our Info frame, 0 when none
    std::uint64_t audioBytes_ = 0;
    std::uint16_t musicCrc_ = 0;
};

}  // namespace soundshift

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a voice file block by block and gives its chosen part decoded and resampled: the
// file is decoded from its start (G.726 adapts to what came before, so a part decodes as
// it sounds in the whole file) and the samples before the part are dropped.

#include "platform/UniqueFd.h"
#include "soundshift/G726Decoder.h"
#include "soundshift/VoicePart.h"
#include "soundshift/VoiceResampler.h"

#include <cstdint>
#include <vector>

namespace soundshift {

using platform::UniqueFd;

class VoiceSource {
public:
    // Voice samples a block: a quarter of a second.
    static constexpr std::size_t SamplesPerBlock = 2000;

    enum class Step { Block, End, ReadFailed, ResampleFailed };

    VoiceSource(UniqueFd file, int rateCode, VoicePart part, int outputHz);

    // Replaces `block` with the next samples (-1 to 1) at the output rate: Block (possibly
    // empty while the part has not begun), End with the last samples, or a failure.
    Step next(std::vector<float>& block);
    // The errno of a ReadFailed.
    int readError() const { return readError_; }

private:
    // Reads up to `wanted` bytes; fewer only at the end of the file. -1 on a failure.
    long readBytes(std::size_t wanted);

    UniqueFd file_;
    int bits_;
    G726Decoder decoder_;
    VoiceResampler resampler_;
    VoicePart part_;
    std::uint64_t position_ = 0;  // samples decoded so far
    std::vector<std::uint8_t> bytes_;
    std::vector<std::int16_t> samples_;
    int readError_ = 0;
};

}  // namespace soundshift

// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/G726Decoder.h"

#include "soundshift/ConversionComponent.h"

#include <climits>
#include <spandsp.h>

namespace soundshift {

int g726BitsPerCodeWord(int rateCode) {
    // 2 to 5 bits a code word: 16 to 40 kbit/s at 8000 words a second.
    return rateCode >= G726Rate16 && rateCode <= G726Rate40 ? rateCode + 1 : 0;
}

void G726Decoder::StateDeleter::operator()(g726_state_s* state) const { g726_free(state); }

G726Decoder::G726Decoder(int rateCode) : bits_(g726BitsPerCodeWord(rateCode)) {
    if (bits_ != 0)
        state_.reset(g726_init(nullptr, bits_ * VoiceSampleRate, G726_ENCODING_LINEAR, G726_PACKING_RIGHT));
}

std::size_t G726Decoder::decode(const std::uint8_t* data, std::size_t bytes, std::int16_t* samples) {
    std::size_t written = 0;
    // spandsp takes an int count: hand over large buffers in parts.
    constexpr std::size_t MaxPart = INT_MAX / 8;
    while (bytes > 0) {
        const std::size_t part = bytes < MaxPart ? bytes : MaxPart;
        written += static_cast<std::size_t>(g726_decode(state_.get(), samples + written, data, static_cast<int>(part)));
        data += part;
        bytes -= part;
    }
    return written;
}

}  // namespace soundshift

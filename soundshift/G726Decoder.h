// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decodes the player's voice data: headerless CCITT G.726 ADPCM code words, 8000 Hz mono,
// packed least significant bits first (the RFC 3551 order), into 16-bit linear samples.
// A code word split between two blocks is carried over to the next call.

#include <cstddef>
#include <cstdint>
#include <memory>

struct g726_state_s;

namespace soundshift {

constexpr int VoiceSampleRate = 8000;

// The bits of one code word at a G.726 rate code (G726Rate16 to G726Rate40), or 0 for a
// code that names no rate.
int g726BitsPerCodeWord(int rateCode);

class G726Decoder {
public:
    // `rateCode`: G726Rate16 to G726Rate40; valid() is false for any other.
    explicit G726Decoder(int rateCode);

    bool valid() const { return state_ != nullptr; }
    // Decodes `bytes` bytes into `samples`, which must have room for
    // maxSamples(bytes); returns the number of samples written.
    std::size_t decode(const std::uint8_t* data, std::size_t bytes, std::int16_t* samples);
    // The most samples `bytes` bytes can give, with a code word carried over.
    std::size_t maxSamples(std::size_t bytes) const { return bytes * 8 / static_cast<std::size_t>(bits_) + 1; }

private:
    struct StateDeleter {
        void operator()(g726_state_s* state) const;
    };
    int bits_;
    std::unique_ptr<g726_state_s, StateDeleter> state_;
};

}  // namespace soundshift

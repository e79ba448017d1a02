// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// LAME set up for one conversion: the format of the settings at the sample rate it is fed
// (LAME never resamples here), stereo made of the same samples on both channels, the ID3
// tags and the LAME/Xing tag frame, which the caller writes where LAME's placeholder frame
// went once the stream is flushed.

#include "soundshift/Id3Tags.h"
#include "soundshift/InfoFrame.h"
#include "soundshift/Mp3Format.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace soundshift {

class Mp3Encoder {
public:
    // `tags`: null for a file without tags.
    Mp3Encoder(const Mp3Settings& settings, const Id3Fields* tags);

    // Empty when LAME took the settings; otherwise why not.
    const std::string& refusal() const { return refusal_; }
    // The format LAME chose; meaningful when there is no refusal.
    const Mp3FormatUsed& used() const { return used_; }

    // The ID3v2 tag that goes before the audio (empty without tags).
    std::vector<std::uint8_t> leadingTag() const;
    // Encodes `count` samples (-1 to 1), the same on every channel, appending to `out`;
    // false when LAME fails.
    bool encode(const float* samples, std::size_t count, std::vector<std::uint8_t>& out);
    // The last frames; false when LAME fails.
    bool flush(std::vector<std::uint8_t>& out);
    // After the flush: the ID3v1 tag that ends the file (empty without tags), and the
    // LAME/Xing frame (empty when LAME writes none).
    std::vector<std::uint8_t> trailingTag() const;
    std::vector<std::uint8_t> lameTagFrame() const;
    // Once LAME has given out its first bytes: whether they begin with the placeholder of
    // its tag frame (at low constant bit rates it writes none).
    bool writesLameTag() const;
    // After the flush: what an Info frame of our own says of the stream, but for the
    // counts of frames and bytes and the music CRC, which the writer knows.
    InfoFrameFacts infoFrameFacts() const;
    // The audio frames LAME has made so far.
    long framesEncoded() const;

private:
    struct LameDeleter {
        void operator()(lame_global_struct* lame) const;
    };
    std::string setUp(const Mp3Settings& settings, const Id3Fields* tags);
    void readBack();

    std::unique_ptr<lame_global_struct, LameDeleter> lame_;
    bool tagged_ = false;
    std::string refusal_;
    Mp3FormatUsed used_;
};

// The format LAME uses for `settings`, or why it cannot encode it.
std::string mp3FormatText(const Mp3Settings& settings);

}  // namespace soundshift

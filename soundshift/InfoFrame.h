// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Info frame (a Xing header with its LAME extension) of a constant bit rate MP3 file
// for which LAME writes none: at low bit rates LAME's own tag does not fit a frame of the
// stream's bit rate and LAME leaves it out, and without it a reader cannot tell the
// encoder's delay and padding apart from the voice, nor the number of frames. This frame
// carries them in a silent frame of the smallest bit rate that holds the tag, as readers
// expect it before the first audio frame.

#include "soundshift/Mp3Format.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundshift {

struct InfoFrameFacts {
    Mp3FormatUsed format;
    std::uint32_t audioFrames = 0;
    std::uint32_t streamBytes = 0;  // this frame and the audio frames, without ID3 tags
    int encoderDelay = 0;           // samples before the voice
    int padding = 0;                // samples after it
    int lowpassHz = 0;
    int athType = 0;
    int qualityIndicator = 0;    // 100 - 10 * VBR quality - algorithm quality, as LAME writes it
    std::uint16_t musicCrc = 0;  // of the audio frames
};

// The size of the Info frame for `format`; 0 when no frame of that format holds it.
std::size_t infoFrameSize(const Mp3FormatUsed& format);
// The frame, infoFrameSize(facts.format) bytes.
std::vector<std::uint8_t> infoFrame(const InfoFrameFacts& facts);

// Continues the CRC-16 of the LAME tag (polynomial 0x8005, least significant bit first).
std::uint16_t lameCrc16(std::uint16_t crc, const std::uint8_t* data, std::size_t size);

}  // namespace soundshift

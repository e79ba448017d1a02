// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/Mp3Stream.h"

#include "soundshift/InfoFrame.h"

namespace soundshift {

// Passes encoded bytes on to the output and later fills in the tag frame at the stream's start.
// The first append() with bytes decides, once, whether zeroed room for an Info frame goes before
// them; if so, each append() also adds to the byte count and CRC that finish() puts into that
// frame.
bool Mp3Stream::append(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        return true;
    if (!begun_) {
        begun_ = true;
        if (!encoder_.used().variable && !encoder_.writesLameTag()) {
            ownFrameSize_ = infoFrameSize(encoder_.used());
            const std::vector<std::uint8_t> room(ownFrameSize_, 0);
            if (!output_.append(room.data(), room.size()))
                return false;
        }
    }
    if (ownFrameSize_ > 0) {
        audioBytes_ += bytes.size();
        musicCrc_ = lameCrc16(musicCrc_, bytes.data(), bytes.size());
    }
    return output_.append(bytes.data(), bytes.size());
}

bool Mp3Stream::finish() {
    if (ownFrameSize_ > 0) {
        InfoFrameFacts facts = encoder_.infoFrameFacts();
        facts.audioFrames = static_cast<std::uint32_t>(encoder_.framesEncoded());
        facts.streamBytes = static_cast<std::uint32_t>(ownFrameSize_ + audioBytes_);
        facts.musicCrc = musicCrc_;
        const std::vector<std::uint8_t> frame = infoFrame(facts);
        return output_.writeAt(start_, frame.data(), frame.size());
    }
    // No room was kept, so LAME's own frame, if it has one, replaces its placeholder.
    const std::vector<std::uint8_t> frame = encoder_.lameTagFrame();
    return frame.empty() || output_.writeAt(start_, frame.data(), frame.size());
}

}  // namespace soundshift

// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/Mp3Encoder.h"

#include <climits>
#include <lame/lame.h>

namespace soundshift {

namespace {

// LAME's algorithm quality (0 best to 9 fastest) for the settings' 1 fast, 2 normal,
// 3 best: the three levels LAME recommends ("ok quality, really fast", "good quality,
// fast", "near-best quality, not too slow").
constexpr int LameQualityFast = 7;
constexpr int LameQualityNormal = 5;
constexpr int LameQualityBest = 2;
constexpr int LameVersionMpeg1 = 1;
constexpr int MinMpeg2Hz = 16000;
constexpr int MpegVersion25 = 25;

// setUp() turns away a quality outside 1 to 3 before it calls this, so the default case stands for
// 3.
int lameQuality(int quality) {
    switch (quality) {
    case 1: return LameQualityFast;
    case 2: return LameQualityNormal;
    default: return LameQualityBest;
    }
}

// LAME's worst case for `samples` samples a channel: 1.25 * samples + 7200 bytes.
std::size_t outputRoom(std::size_t samples) { return samples + samples / 4 + 7200; }

// Calls `get` twice: with no buffer to learn the size, then to fill a buffer of that size. If the
// second count differs, the result is empty rather than a partly filled tag.
std::vector<std::uint8_t> copyOut(std::size_t (*get)(lame_t, unsigned char*, std::size_t), lame_t lame) {
    std::vector<std::uint8_t> bytes(get(lame, nullptr, 0));
    if (!bytes.empty() && get(lame, bytes.data(), bytes.size()) != bytes.size())
        bytes.clear();
    return bytes;
}

}  // namespace

// unique_ptr calls this only for a pointer that is not null, so a failed lame_init() leads to no
// lame_close().
void Mp3Encoder::LameDeleter::operator()(lame_global_struct* lame) const { lame_close(lame); }

// Settings that are refused do not throw: the reason stays in refusal_, and used_ keeps its
// defaults because readBack() is skipped. Callers must look at refusal() before they use the rest.
Mp3Encoder::Mp3Encoder(const Mp3Settings& settings, const Id3Fields* tags) : lame_(lame_init()) {
    refusal_ = lame_ ? setUp(settings, tags) : "the MP3 encoder could not be created";
    if (refusal_.empty())
        readBack();
}

std::string Mp3Encoder::setUp(const Mp3Settings& s, const Id3Fields* tags) {
    lame_t lame = lame_.get();
    if (s.channels != 1 && s.channels != 2)
        return std::to_string(s.channels) + " channels: MP3 files here have 1 or 2";
    if (s.quality < 1 || s.quality > 3)
        return "quality " + std::to_string(s.quality) + ": it is 1 (fast) to 3 (best)";
    // The constant bit rate matters only when no variable one is asked for; vbrMaxKbps above 0
    // makes kbps irrelevant, even at 0.
    if (s.vbrMaxKbps <= 0 && s.kbps <= 0)
        return "bit rate " + std::to_string(s.kbps) + " kbit/s: not a bit rate";
    // The samples arrive at the output rate: LAME must not resample.
    if (lame_set_in_samplerate(lame, s.frequencyHz) < 0 || lame_set_out_samplerate(lame, s.frequencyHz) < 0)
        return std::to_string(s.frequencyHz) + " Hz: not an MP3 sample rate";
    lame_set_num_channels(lame, s.channels);
    lame_set_mode(lame, s.channels == 2 ? JOINT_STEREO : MONO);
    lame_set_quality(lame, lameQuality(s.quality));
    if (s.vbrMaxKbps > 0) {
        lame_set_VBR(lame, vbr_default);
        lame_set_VBR_q(lame, s.vbrQuality);
        lame_set_VBR_max_bitrate_kbps(lame, s.vbrMaxKbps);
    } else {
        lame_set_VBR(lame, vbr_off);
        lame_set_brate(lame, s.kbps);
    }
    lame_set_bWriteVbrTag(lame, 1);
    // Keeps LAME from putting the ID3 tags into the encoded bytes by itself; leadingTag() and
    // trailingTag() fetch them, and the caller places them.
    lame_set_write_id3tag_automatic(lame, 0);
    if (tags) {
        applyId3Fields(lame, *tags);
        tagged_ = true;
    }
    // Turns the settings above into the encoder's working state, so each of them, the ID3 fields
    // included, must be set before this call.
    if (lame_init_params(lame) < 0)
        return "the MP3 encoder does not take " + std::to_string(s.frequencyHz) + " Hz with these settings";
    // Asks for the rate again after the set-up: had LAME settled on another one, it would resample
    // what encode() feeds it.
    if (lame_get_out_samplerate(lame) != s.frequencyHz)
        return std::to_string(s.frequencyHz) + " Hz: not an MP3 sample rate";
    return {};
}

void Mp3Encoder::readBack() {
    lame_t lame = lame_.get();
    used_.frequencyHz = lame_get_out_samplerate(lame);
    // LAME tells MPEG-1 from MPEG-2; MPEG-2.5 is MPEG-2's extension below 16000 Hz.
    const bool mpeg1 = lame_get_version(lame) == LameVersionMpeg1;
    // 44100 Hz gives 1, 22050 Hz gives 2 and 11025 Hz gives 25.
    used_.mpegVersion = mpeg1 ? 1 : used_.frequencyHz < MinMpeg2Hz ? MpegVersion25 : 2;
    const MPEG_mode mode = lame_get_mode(lame);
    used_.channels = mode == MONO ? 1 : 2;
    used_.jointStereo = mode == JOINT_STEREO;
    used_.variable = lame_get_VBR(lame) != vbr_off;
    used_.kbps = lame_get_brate(lame);
    used_.vbrQuality = lame_get_VBR_q(lame);
    used_.vbrMaxKbps = lame_get_VBR_max_bitrate_kbps(lame);
}

std::vector<std::uint8_t> Mp3Encoder::leadingTag() const {
    return tagged_ ? copyOut(lame_get_id3v2_tag, lame_.get()) : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> Mp3Encoder::trailingTag() const {
    return tagged_ ? copyOut(lame_get_id3v1_tag, lame_.get()) : std::vector<std::uint8_t>{};
}

// Works in two calls like copyOut(): first the size, then the bytes, and empty if the two counts
// differ.
std::vector<std::uint8_t> Mp3Encoder::lameTagFrame() const {
    std::vector<std::uint8_t> frame(lame_get_lametag_frame(lame_.get(), nullptr, 0));
    if (!frame.empty() && lame_get_lametag_frame(lame_.get(), frame.data(), frame.size()) != frame.size())
        frame.clear();
    return frame;
}

// Asks for the size alone, so no frame is copied.
bool Mp3Encoder::writesLameTag() const { return lame_get_lametag_frame(lame_.get(), nullptr, 0) > 0; }

long Mp3Encoder::framesEncoded() const { return lame_get_frameNum(lame_.get()); }

InfoFrameFacts Mp3Encoder::infoFrameFacts() const {
    constexpr int QualityIndicatorBase = 100;
    constexpr int VbrQualityWeight = 10;
    const lame_t lame = lame_.get();
    InfoFrameFacts facts;
    facts.format = used_;
    facts.encoderDelay = lame_get_encoder_delay(lame);
    facts.padding = lame_get_encoder_padding(lame);
    facts.lowpassHz = lame_get_lowpassfreq(lame);
    facts.athType = lame_get_ATHtype(lame);
    // VBR quality 5 with algorithm quality 5 gives 100 - 50 - 5 = 45. audioFrames, streamBytes and
    // musicCrc stay 0 here for the caller to fill in.
    facts.qualityIndicator = QualityIndicatorBase - VbrQualityWeight * lame_get_VBR_q(lame) - lame_get_quality(lame);
    return facts;
}

bool Mp3Encoder::encode(const float* samples, std::size_t count, std::vector<std::uint8_t>& out) {
    // LAME counts samples and buffer bytes in int. Half of INT_MAX leaves space for the output
    // too, which takes 1.25 times the samples plus 7200 bytes and so still fits an int.
    constexpr std::size_t MaxPart = INT_MAX / 2;
    while (count > 0) {
        const std::size_t part = count < MaxPart ? count : MaxPart;
        const std::size_t start = out.size();
        // Grows `out` by the worst case, then cuts it to what LAME wrote. That may be 0 bytes
        // without an error, since LAME holds samples back until a frame is full.
        out.resize(start + outputRoom(part));
        // Both channels read the same samples; a mono encoder reads the first only.
        const int written = lame_encode_buffer_ieee_float(lame_.get(), samples, samples, static_cast<int>(part),
                                                          out.data() + start, static_cast<int>(out.size() - start));
        if (written < 0) {
            // Drops only this part's room; the bytes of earlier parts stay in `out` although the
            // call fails.
            out.resize(start);
            return false;
        }
        out.resize(start + static_cast<std::size_t>(written));
        samples += part;
        count -= part;
    }
    return true;
}

bool Mp3Encoder::flush(std::vector<std::uint8_t>& out) {
    const std::size_t start = out.size();
    // With no new samples the room is the fixed 7200 bytes. On a failure `out` returns to its
    // former length.
    out.resize(start + outputRoom(0));
    const int written = lame_encode_flush(lame_.get(), out.data() + start, static_cast<int>(out.size() - start));
    out.resize(start + static_cast<std::size_t>(written < 0 ? 0 : written));
    return written >= 0;
}

std::string mp3FormatText(const Mp3Settings& settings) {
    // Sets up a real encoder just to ask what it would use; it is destroyed on return without
    // encoding a sample.
    const Mp3Encoder probe(settings, nullptr);
    if (!probe.refusal().empty())
        return "Not available: " + probe.refusal();
    return describeMp3Format(probe.used());
}

}  // namespace soundshift

// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/InfoFrame.h"

#include "platform/ByteOrder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <lame/lame.h>
#include <string>

namespace soundshift {

namespace {

// Builds a silent MP3 frame that carries an Info tag and its LAME extension. infoFrameSize() picks
// the smallest bit rate whose frame holds the tag; infoFrame() takes a zeroed buffer of that size
// and fills in the header, the Info part and the extension, then the checksum over them. Both rest
// on bitRateIndex(), so room kept beforehand matches the frame delivered later for the same
// format. lameCrc16() serves the tag's own checksum and can also run over audio bytes handed to it
// in pieces.
constexpr int MpegVersion25 = 25;
constexpr std::size_t HeaderBytes = 4;
constexpr std::size_t XingBytes = 120;  // "Info", flags, frames, bytes, 100 TOC entries, quality
constexpr std::size_t LameExtensionBytes = 36;
constexpr std::size_t TocEntries = 100;
constexpr std::uint32_t XingAllFields = 0x0F;  // frames, bytes, TOC and quality present
constexpr std::uint8_t VbrMethodConstant = 1;
constexpr int MaxTwelveBits = 0xFFF;
constexpr int StereoModeMono = 0, StereoModeJoint = 3;
constexpr int LowpassUnitHz = 100;

// Layer III bit rates by bit rate index (1 to 14).
constexpr std::array<int, 14> Mpeg1Kbps = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 14> Mpeg2Kbps = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

bool isMpeg1(const Mp3FormatUsed& f) { return f.mpegVersion == 1; }

std::size_t sideInfoBytes(const Mp3FormatUsed& f) {
    if (isMpeg1(f))
        return f.channels == 1 ? 17 : 32;
    return f.channels == 1 ? 9 : 17;
}

// The side information's size moves everything behind it: MPEG-1 stereo needs 4 + 32 + 120 + 36 =
// 192 bytes, MPEG-2 mono 4 + 9 + 120 + 36 = 169.
std::size_t tagEnd(const Mp3FormatUsed& f) { return HeaderBytes + sideInfoBytes(f) + XingBytes + LameExtensionBytes; }

std::size_t frameBytes(const Mp3FormatUsed& f, int kbps) {
    const int samplesPerFrame8 = isMpeg1(f) ? 144 : 72;  // samples a frame / 8
    // Rounds down, which is the size of a frame without a padding byte: 144 * 64 * 1000 / 44100
    // gives 208. The frequency must not be 0.
    return static_cast<std::size_t>(samplesPerFrame8 * kbps * 1000 / f.frequencyHz);
}

// The smallest bit rate index whose frame holds the tag; 0 when none does.
int bitRateIndex(const Mp3FormatUsed& f) {
    const auto& table = isMpeg1(f) ? Mpeg1Kbps : Mpeg2Kbps;
    // The rates ascend, so the first fit is the smallest. MPEG-1 stereo at 44100 Hz needs 192
    // bytes: 56 kbit/s gives 182, 64 gives 208, so the result is 5.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (frameBytes(f, table[i]) >= tagEnd(f))
            return static_cast<int>(i) + 1;
    return 0;
}

int sampleRateIndex(int hz) {
    switch (hz) {
    case 44100:
    case 22050:
    case 11025: return 0;
    case 48000:
    case 24000:
    case 12000: return 1;
    default: return 2;  // 32000, 16000, 8000
    }
}

std::uint8_t versionBits(const Mp3FormatUsed& f) {
    if (isMpeg1(f))
        return 0x3;
    return f.mpegVersion == MpegVersion25 ? 0x0 : 0x2;
}

std::uint8_t sourceRateBits(int hz) {
    if (hz <= 32000)
        return 0;
    return hz <= 44100 ? 1 : hz <= 48000 ? 2 : 3;
}

}  // namespace

std::size_t infoFrameSize(const Mp3FormatUsed& format) {
    const int index = bitRateIndex(format);
    // The index counts from 1 and the table from 0; index 0 must be caught before the subtraction.
    return index == 0 ? 0 : frameBytes(format, (isMpeg1(format) ? Mpeg1Kbps : Mpeg2Kbps)[index - 1]);
}

std::vector<std::uint8_t> infoFrame(const InfoFrameFacts& facts) {
    const Mp3FormatUsed& f = facts.format;
    // Bytes not written below stay 0, among them the side information, which makes the frame
    // silent, and the gain fields.
    std::vector<std::uint8_t> frame(infoFrameSize(f), 0);
    if (frame.empty())
        return frame;
    // Header: sync, version, layer III, no CRC; bit rate, sample rate; channel mode.
    frame[0] = 0xFF;
    // MPEG-1 gives 0xFB here, MPEG-2 0xF3 and MPEG-2.5 0xE3.
    frame[1] = static_cast<std::uint8_t>(0xE0 | versionBits(f) << 3 | 0x1 << 1 | 0x1);
    frame[2] = static_cast<std::uint8_t>(bitRateIndex(f) << 4 | sampleRateIndex(f.frequencyHz) << 2);
    const std::uint8_t mode = f.channels == 1 ? 0x3 : f.jointStereo ? 0x1 : 0x0;
    frame[3] = static_cast<std::uint8_t>(mode << 6);

    // The Xing part: a constant bit rate's table of contents is a straight line.
    std::uint8_t* at = frame.data() + HeaderBytes + sideInfoBytes(f);
    constexpr std::array<std::uint8_t, 4> InfoTag{'I', 'n', 'f', 'o'};  // a constant bit rate's tag
    std::copy(InfoTag.begin(), InfoTag.end(), at);
    platform::storeBigEndian32(at + 4, XingAllFields);
    platform::storeBigEndian32(at + 8, facts.audioFrames);
    platform::storeBigEndian32(at + 12, facts.streamBytes);
    for (std::size_t i = 0; i < TocEntries; ++i)
        at[16 + i] = static_cast<std::uint8_t>(i * 256 / TocEntries);
    platform::storeBigEndian32(at + 16 + TocEntries, static_cast<std::uint32_t>(std::max(facts.qualityIndicator, 0)));

    // The LAME extension.
    at += XingBytes;
    std::string version = get_lame_short_version();
    // The field is exactly 9 bytes: a longer text is cut, a shorter one filled with spaces, so the
    // copy below never reads past the string.
    version = ("LAME" + version).substr(0, 9);
    version.resize(9, ' ');
    std::memcpy(at, version.data(), 9);
    at[9] = VbrMethodConstant;
    // Rounds to the nearest 100 Hz: 16050 gives 161. The cap of 255 keeps a high value from
    // wrapping in the byte.
    at[10] = static_cast<std::uint8_t>(std::min((facts.lowpassHz + LowpassUnitHz / 2) / LowpassUnitHz, 255));
    // 11 to 18: peak and replay gains, not measured.
    at[19] = static_cast<std::uint8_t>(facts.athType & 0x0F);
    at[20] = static_cast<std::uint8_t>(std::min(f.kbps, 255));
    // Two 12-bit numbers share three bytes: delay 576 (0x240) and padding 1000 (0x3E8) become
    // 0x24, 0x03, 0xE8. Without the clamp, a larger padding would spill into the delay's bits.
    const int delay = std::clamp(facts.encoderDelay, 0, MaxTwelveBits);
    const int padding = std::clamp(facts.padding, 0, MaxTwelveBits);
    at[21] = static_cast<std::uint8_t>(delay >> 4);
    at[22] = static_cast<std::uint8_t>((delay & 0x0F) << 4 | padding >> 8);
    at[23] = static_cast<std::uint8_t>(padding);
    const int stereoMode = f.channels == 1 ? StereoModeMono : f.jointStereo ? StereoModeJoint : 1;
    at[24] = static_cast<std::uint8_t>(stereoMode << 2 | sourceRateBits(f.frequencyHz) << 6);
    // 25 to 27: MP3 gain, surround and preset: none.
    platform::storeBigEndian32(at + 28, facts.streamBytes);
    platform::storeBigEndian16(at + 32, facts.musicCrc);
    // The checksum covers the frame from its first byte up to the checksum itself, so it must be
    // stored last; a field changed after it would make it wrong.
    const std::size_t crcAt = static_cast<std::size_t>(at + 34 - frame.data());
    platform::storeBigEndian16(at + 34, lameCrc16(0, frame.data(), crcAt));
    return frame;
}

std::uint16_t lameCrc16(std::uint16_t crc, const std::uint8_t* data, std::size_t size) {
    // Built once, on the first call. 0xA001 is 0x8005 with its bits reversed, because the bits are
    // taken lowest first.
    static const std::array<std::uint16_t, 256> table = [] {
        std::array<std::uint16_t, 256> t{};
        for (unsigned i = 0; i < 256; ++i) {
            unsigned value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = value & 1 ? (value >> 1) ^ 0xA001 : value >> 1;
            t[i] = static_cast<std::uint16_t>(value);
        }
        return t;
    }();
    // The result depends only on the bytes and their order, so passing one call's result to the
    // next equals one call over all the data.
    for (std::size_t i = 0; i < size; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ table[(crc ^ data[i]) & 0xFF]);
    return crc;
}

}  // namespace soundshift

// SPDX-License-Identifier: GPL-3.0-or-later
// The MP3 files the component writes, read by ffprobe: the format the settings ask for (or
// the one LAME had to use instead), a duration within one frame of the voice's, and the ID3
// tags exactly when they are enabled.

#include "VoiceFolder.h"
#include "soundshift/ConversionComponent.h"
#include "soundshift/InfoFrame.h"
#include "support/FileBytes.h"
#include "support/ProgramRunner.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace voicetest;
using soundshift::ConversionComponent;

namespace {

// Every test encodes a voice with VoiceFolder, has a ConversionComponent turn it into an MP3, and
// then examines the finished file instead of the component's state. Stream format, duration and
// tags come back through probeMp3, sound through ffmpeg and readSamples, and tag bytes straight
// from the file. The format cases build a new component each time, so no setting leaks from one
// case to the next. The tag test does the opposite and converts twice with one component, so that
// only the enabling switch differs.
constexpr double VoiceSeconds = 7.3;
constexpr int Mpeg1FrameSamples = 1152;
constexpr int Mpeg2FrameSamples = 576;  // MPEG-2 and MPEG-2.5

struct FormatCase {
    // A vbrMaxKbps of 0 asks for a constant bit rate; above 0 it is the ceiling of a variable one.
    int kbps, channels, hz, vbrMaxKbps;
    long expectedBitRate;  // what ffprobe reads; for a variable rate, the most it may be
    const char* why;
};

// MPEG-1 starts at 32000 Hz and the lower versions end at 24000 Hz, so one comparison settles the
// frame length. At 44100 Hz a frame lasts 1152 / 44100 = 26 ms, at 8000 Hz 576 / 8000 = 72 ms.
int frameSamples(int hz) { return hz >= 32000 ? Mpeg1FrameSamples : Mpeg2FrameSamples; }

}  // namespace

TEST(Mp3Output, FormatAndDurationAsFfprobeReadsThem) {
    const FormatCase cases[] = {
        {32, 2, 44100, 0, 32000, "the converter's start values; LAME writes no tag frame at this rate"},
        {16, 2, 44100, 0, 32000, "44100 Hz has no 16 kbit/s: LAME uses 32"},
        {64, 1, 22050, 0, 64000, "MPEG-2 mono"},
        {16, 1, 8000, 0, 16000, "MPEG-2.5 at the voice's own rate: no resampling"},
        {128, 2, 11025, 0, 64000, "11025 Hz carries at most 64 kbit/s"},
        {128, 2, 48000, 0, 128000, "a rate LAME writes its own tag frame at"},
        {32, 2, 44100, 192, 192000, "variable bit rate up to 192 kbit/s"},
    };
    VoiceFolder folder;
    // One voice serves all the cases, so any difference between the outputs comes from the
    // settings alone.
    const std::string voice = folder.voiceFile("memo.g726", VoiceSeconds);
    ASSERT_FALSE(voice.empty());
    int n = 0;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.why);
        ConversionComponent component;
        component.SetMp3Format(c.kbps, c.channels, c.hz, 2, c.vbrMaxKbps, 5);
        const std::string out = folder.file("out" + std::to_string(n++) + ".mp3");
        ASSERT_FALSE(component.ConvertFileToMp3(voice, out)) << component.Mp3FormatText();

        const Mp3Probe probe = probeMp3(out);
        ASSERT_EQ(probe.error, "");
        EXPECT_EQ(probe.codec, "mp3");
        EXPECT_EQ(probe.sampleRate, c.hz);
        EXPECT_EQ(probe.channels, c.channels);
        // For a variable rate the figure is not known beforehand, only its ceiling. The lower
        // bound matters because probeMp3 leaves 0 where ffprobe gives no bit rate, which would
        // pass the upper check.
        if (c.vbrMaxKbps > 0) {
            EXPECT_GT(probe.bitRate, 0);
            EXPECT_LE(probe.bitRate, c.expectedBitRate);
        } else {
            EXPECT_EQ(probe.bitRate, c.expectedBitRate);
        }
        // The file declares the encoder's delay, which readers skip.
        const double voiceDuration = probe.duration - probe.startTime;
        // MP3 holds whole frames only, so the length can miss 7.3 s by up to one frame: 26 ms at
        // 44100 Hz, 72 ms at 8000 Hz.
        EXPECT_NEAR(voiceDuration, VoiceSeconds, double(frameSamples(c.hz)) / c.hz)
            << "duration " << probe.duration << " start " << probe.startTime;
    }
}

TEST(Mp3Output, StereoCarriesTheVoiceOnBothChannels) {
    VoiceFolder folder;
    const std::string voice = folder.voiceFile("memo.g726", VoiceSeconds);
    ConversionComponent component;
    ASSERT_FALSE(component.ConvertFileToMp3(voice, folder.file("memo.mp3")));
    const std::string left = folder.file("left.raw"), right = folder.file("right.raw");
    // channelsplit writes each channel to its own raw file, without the mixing down that could
    // hide a difference between them.
    ASSERT_EQ(testsupport::runProgram({"ffmpeg", "-v", "error", "-i", folder.file("memo.mp3"), "-filter_complex",
                                       "channelsplit=channel_layout=stereo[l][r]", "-map", "[l]", "-f", "s16le", left,
                                       "-map", "[r]", "-f", "s16le", right})
                  .status,
              0);
    const std::vector<std::int16_t> l = readSamples(left), r = readSamples(right);
    ASSERT_EQ(l.size(), r.size());
    // Two silent channels would be equal as well, so the level is checked before the comparison.
    EXPECT_GT(rms(l), 1000.0);
    // Exact equality is expected: both channels get the same voice, so nothing is left in the
    // difference between them that coding could alter.
    EXPECT_EQ(l, r);
}

TEST(Mp3Output, TagsWrittenWhenEnabledAndOnlyThen) {
    VoiceFolder folder;
    const std::string voice = folder.voiceFile("memo.g726", 2);
    ConversionComponent component;
    // The fields are filled in before the first conversion on purpose: texts alone must not
    // produce tags while InformationEnabled is still at its start value.
    component.Title = "Weekly meeting";
    component.Artist = "Kim Minji";
    component.Album = "Memos";
    component.Year = 2024;
    component.Genre = 101;  // Speech

    ASSERT_FALSE(component.ConvertFileToMp3(voice, folder.file("untagged.mp3")));
    const Mp3Probe untagged = probeMp3(folder.file("untagged.mp3"));
    ASSERT_EQ(untagged.error, "");
    for (const char* key : {"title", "artist", "album", "date", "genre"})
        EXPECT_EQ(untagged.tags.count(key), 0u) << key;
    const std::vector<std::uint8_t> bytes = testsupport::readFileBytes(folder.file("untagged.mp3"));
    // The slice at end() - 128 below is valid only if the file is at least that long, hence the
    // ASSERT.
    ASSERT_GT(bytes.size(), 128u);
    // An ID3v2 tag opens the file with "ID3", and an ID3v1 tag is the last 128 bytes, beginning
    // with "TAG". Looking at the bytes rules out even an empty tag that ffprobe would not list.
    EXPECT_NE(std::string(bytes.begin(), bytes.begin() + 3), "ID3");
    EXPECT_NE(std::string(bytes.end() - 128, bytes.end() - 125), "TAG");

    component.InformationEnabled = true;
    ASSERT_FALSE(component.ConvertFileToMp3(voice, folder.file("tagged.mp3")));
    // Not const, because operator[] on the map needs to insert: a missing tag then reads as an
    // empty text and fails its comparison instead of throwing.
    Mp3Probe tagged = probeMp3(folder.file("tagged.mp3"));
    ASSERT_EQ(tagged.error, "");
    EXPECT_EQ(tagged.tags["title"], "Weekly meeting");
    EXPECT_EQ(tagged.tags["artist"], "Kim Minji");
    EXPECT_EQ(tagged.tags["album"], "Memos");
    EXPECT_EQ(tagged.tags["date"], "2024");
    EXPECT_EQ(tagged.tags["genre"], "Speech");
    // The tags must not be counted as sound, so the tolerance remains one frame at the start rate
    // of 44100 Hz.
    EXPECT_NEAR(tagged.duration - tagged.startTime, 2.0, double(Mpeg1FrameSamples) / 44100);
}

TEST(Mp3Output, TextsOutsideAsciiKeepTheirCharacters) {
    VoiceFolder folder;
    const std::string voice = folder.voiceFile("memo.g726", 1);
    ConversionComponent component;
    component.InformationEnabled = true;
    // The two texts differ in kind: the Hangul title has no Latin-1 form, while all the artist's
    // letters do, so both ways of storing a text are covered.
    component.Title = "회의 메모";
    component.Artist = "Zoë Ångström";
    ASSERT_FALSE(component.ConvertFileToMp3(voice, folder.file("memo.mp3")));
    Mp3Probe probe = probeMp3(folder.file("memo.mp3"));
    ASSERT_EQ(probe.error, "");
    EXPECT_EQ(probe.tags["title"], "회의 메모");
    EXPECT_EQ(probe.tags["artist"], "Zoë Ångström");
}

TEST(Mp3Output, TheTagFrameCarriesTheChecksumLameComputes) {
    // 48000 Hz at 128 kbit/s: LAME writes its own tag frame, whose checksum tells ours
    // right; at 32 kbit/s and 44100 Hz the frame is ours.
    struct Case {
        int kbps, hz;
        // Index 9 means 128 kbit/s and 5 means 64 in MPEG-1 Layer III. The tag needs 192 bytes: at
        // 44100 Hz a 56 kbit/s frame has 144 * 56000 / 44100 = 182, too few, and a 64 kbit/s frame
        // has 208.
        int frameBitRateIndex;  // LAME's frame has the stream's bit rate, ours the smallest that holds it
    };
    // This comes to 190: the checksum fills bytes 190 and 191, the last two of the tag.
    constexpr std::size_t TagCrcAt = 4 + 32 + 120 + 34;  // MPEG-1 stereo: header, side info, Xing, LAME fields
    VoiceFolder folder;
    const std::string voice = folder.voiceFile("memo.g726", 1);
    for (const Case c : {Case{128, 48000, 9}, Case{32, 44100, 5}}) {
        SCOPED_TRACE(std::to_string(c.kbps) + " kbit/s at " + std::to_string(c.hz) + " Hz");
        ConversionComponent component;
        component.SetMp3Format(c.kbps, 2, c.hz, 2, 0, 5);
        const std::string out = folder.file("memo" + std::to_string(c.hz) + ".mp3");
        ASSERT_FALSE(component.ConvertFileToMp3(voice, out));
        const std::vector<std::uint8_t> bytes = testsupport::readFileBytes(out);
        ASSERT_GT(bytes.size(), TagCrcAt + 2);
        // The upper four bits of the third header byte are the bit rate index.
        EXPECT_EQ(bytes[2] >> 4, c.frameBitRateIndex);
        // "Info" marks a constant bit rate where a variable one has "Xing". It follows the 4
        // header and 32 side info bytes, and "LAME" comes 120 bytes later at 156.
        ASSERT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "Info");
        ASSERT_EQ(std::string(bytes.begin() + 156, bytes.begin() + 160), "LAME");
        // The checksum is stored with its high byte first.
        const unsigned stored = unsigned(bytes[TagCrcAt]) << 8 | bytes[TagCrcAt + 1];
        // The sum starts from 0 and covers bytes 0 to 189, everything before the checksum itself,
        // so a changed header or tag field changes it too.
        EXPECT_EQ(soundshift::lameCrc16(0, bytes.data(), TagCrcAt), stored);
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The start and end positions choose the part of the voice that is converted, and the
// format texts name what the encoder really uses and what the decoder reads.

#include "VoiceFolder.h"
#include "soundshift/ConversionComponent.h"

#include <gtest/gtest.h>

using namespace voicetest;
using soundshift::ConversionComponent;

namespace {

// Two groups of tests share these constants. The part tests convert a voice whose first half is
// silent and whose second half is speech, so that the length of the result shows how much was
// taken and its loudness shows from where. The text tests convert nothing: they set a format and
// compare the description the component gives of it.
constexpr double SilentSeconds = 4;
constexpr double SpokenSeconds = 4;
constexpr double FrameSeconds = 1152.0 / 44100;
constexpr double QuietRms = 30;  // what MP3 leaves of silence
constexpr double SpokenRms = 1000;

}  // namespace

TEST(ConversionPart, StartAndEndPositionsConvertThatPart) {
    struct Case {
        double start, end;
        double seconds;
        bool spoken;  // the part is speech (else silence)
    };
    // The file is 4 s of silence, then 4 s of speech.
    const Case cases[] = {{0, 40, 3.2, false}, {60, 100, 3.2, true}, {55, 85, 2.4, true}, {0, 100, 8.0, true}};
    // Positions are percentages of the whole 8 s, with the change to speech at 50 %. For example,
    // 55 to 85 runs from 4.4 s to 6.8 s, which is 2.4 s of speech only. The full range is half
    // silence, which lowers its RMS by a factor of about 1.4, and it must still pass as spoken.
    VoiceFolder folder;
    // The 32 kbit/s is the default, written out only because the silence is the argument after it.
    const std::string voice = folder.voiceFile("memo.g726", SpokenSeconds, 32, SilentSeconds);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " % to " + std::to_string(c.end) + " %");
        ConversionComponent component;
        component.StartPosition = c.start;
        component.EndPosition = c.end;
        const std::string out = folder.file("part" + std::to_string(n++) + ".mp3");
        ASSERT_FALSE(component.ConvertFileToMp3(voice, out));

        const Mp3Probe probe = probeMp3(out);
        ASSERT_EQ(probe.error, "");
        // The start time is taken off because the stream's duration includes the encoder's delay.
        EXPECT_NEAR(probe.duration - probe.startTime, c.seconds, FrameSeconds);
        ASSERT_EQ(decodeMp3(out, out + ".raw"), "");
        // The right length could still come from the wrong place in the file; the level tells the
        // silent half from the spoken one.
        const double level = rms(readSamples(out + ".raw"));
        if (c.spoken)
            EXPECT_GT(level, SpokenRms);
        else
            EXPECT_LT(level, QuietRms);
    }
}

TEST(ConversionPart, AnEmptyPartIsRefused) {
    VoiceFolder folder;
    const std::string voice = folder.voiceFile("memo.g726", 1);
    ConversionComponent component;
    // The start lies behind the end, so no sound is left to convert.
    component.StartPosition = 70;
    component.EndPosition = 30;
    EXPECT_EQ(component.ConvertFileToMp3(voice, folder.file("memo.mp3")).number, soundshift::ErrorInvalidFormat);
    // The refusal must leave no trace, neither an MP3 nor a temporary file. The exact list works
    // because voiceFile removes its own raw file.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"memo.g726"});
}

TEST(FormatTexts, NameWhatTheEncoderUses) {
    struct Case {
        int kbps, channels, hz, vbrMax;
        const char* expected;
    };
    // The texts give the bit rate in use, not the one asked for: 256 kbit/s at 22050 Hz turns into
    // 160, the highest MPEG-2 Layer III has. With a variable rate the 32 disappears and the
    // quality and ceiling take its place.
    const Case cases[] = {
        {32, 2, 44100, 0, "MPEG-1 Layer III, 44100 Hz, joint stereo, 32 kbit/s CBR"},
        {16, 2, 44100, 0, "MPEG-1 Layer III, 44100 Hz, joint stereo, 32 kbit/s CBR"},  // no 16 kbit/s at 44100 Hz
        {128, 1, 8000, 0, "MPEG-2.5 Layer III, 8000 Hz, mono, 64 kbit/s CBR"},         // 8000 Hz carries 64 at most
        {256, 2, 22050, 0, "MPEG-2 Layer III, 22050 Hz, joint stereo, 160 kbit/s CBR"},
        {32, 2, 44100, 192, "MPEG-1 Layer III, 44100 Hz, joint stereo, VBR quality 5 up to 192 kbit/s"},
    };
    // One component goes through all the cases, so each call must fully replace the format before
    // it, including the change to a variable rate.
    ConversionComponent component;
    for (const Case& c : cases) {
        component.SetMp3Format(c.kbps, c.channels, c.hz, 2, c.vbrMax, 5);
        EXPECT_EQ(component.Mp3FormatText(), c.expected);
    }
    // 12345 Hz is no MPEG sample rate. Only the beginning of the text is fixed here; the reason
    // after it may be worded freely.
    component.SetMp3Format(32, 2, 12345, 2, 0, 5);
    EXPECT_EQ(component.Mp3FormatText().rfind("Not available: ", 0), 0u) << component.Mp3FormatText();
}

TEST(FormatTexts, StartValuesAndTheFourG726Rates) {
    ConversionComponent component;
    EXPECT_EQ(component.Mp3FormatText(), "MPEG-1 Layer III, 44100 Hz, joint stereo, 32 kbit/s CBR");
    EXPECT_EQ(component.G726FormatText(), "G.726 32 kbit/s, 8000 Hz mono");
    const char* expected[] = {"G.726 16 kbit/s, 8000 Hz mono", "G.726 24 kbit/s, 8000 Hz mono",
                              "G.726 32 kbit/s, 8000 Hz mono", "G.726 40 kbit/s, 8000 Hz mono"};
    // The codes run from 1 for 16 kbit/s to 4 for 40, so code - 1 is the index into the expected
    // texts.
    for (int code = soundshift::G726Rate16; code <= soundshift::G726Rate40; ++code) {
        component.SetG726Rate(code);
        EXPECT_EQ(component.G726FormatText(), expected[code - 1]);
    }
}

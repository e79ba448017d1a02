// SPDX-License-Identifier: GPL-3.0-or-later
// Real MP3s (LAME, through ffmpeg) behind ID3v2 tags with pictures of real sizes, sent to
// the simulated player and taken back: whether the MP3 check sends them whole or
// shortened, the copy decodes (ffmpeg, ffprobe) to the same sound as the PC file.

#include "Id3TagBytes.h"
#include "SongMaterial.h"
#include "TransferRig.h"
#include "VoiceTools.h"

#include "support/FileBytes.h"
#include "support/TempDir.h"
#include "transfers/Id3v2Header.h"
#include "transfers/OverSizeCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace transfertest;
using transfers::OverSizeKeep;
using transfers::OverSizeOutcome;

namespace {

constexpr double SongSeconds = 8;

struct Decoded {
    std::string error;
    std::vector<std::int16_t> samples;
    double seconds = 0;
};

Decoded decode(const std::string& mp3Path) {
    Decoded d;
    const std::string decodeError = voicetest::decodeMp3(mp3Path, mp3Path + ".raw");
    const voicetest::Mp3Probe probe = voicetest::probeMp3(mp3Path);
    d.error = decodeError + (decodeError.empty() || probe.error.empty() ? "" : "; ") + probe.error;
    d.samples = voicetest::readSamples(mp3Path + ".raw");
    d.seconds = probe.duration;
    return d;
}

// The tags' pictures: JPEGs (FF D8 FF then a marker: a frame-sync pattern two bytes in)
// and a PNG whose compressed noise holds frame-sync patterns all through.
enum class Pictures { None, SmallJpeg, CoverJpeg, HugeJpeg, CoverJpegThenHugePng };

struct TaggedSong {
    const char* label;
    int major = 3;
    Pictures pictures = Pictures::None;
    std::size_t padding = 0;
    bool oddEnd = false;    // the tag ends at an odd offset (a title a letter longer)
    std::size_t endAt = 0;  // when set, the padding makes the tag end there
    bool footer = false;    // v2.4
    bool extendedHeader = false;
    bool pictureAtEven = false;  // the first picture's bytes start at an even offset (else odd)
    std::size_t gap = 0;         // zero bytes the tag does not count between it and the first frame
    OverSizeOutcome outcome = OverSizeOutcome::Shortened;
};

class TaggedMp3RoundTrip : public testing::Test {
protected:
    static void SetUpTestSuite() {
        materials = std::make_unique<testsupport::TempDir>();
        const std::string songPath = materials->file("untagged.mp3");
        auto note = [](const std::string& error) {
            if (!error.empty())
                failure += (failure.empty() ? "" : "; ") + error;
        };
        note(encodeUntaggedSong(songPath, SongSeconds));
        struct Picture {
            Bytes& bytes;
            const char* name;
            int side;
        } pictures[] = {{smallJpeg, "small.jpg", 96},
                        {coverJpeg, "cover.jpg", 290},
                        {hugeJpeg, "huge.jpg", 570},
                        {hugePng, "huge.png", 448}};
        unsigned seed = 1;
        for (const Picture& p : pictures) {
            note(makeNoisePicture(materials->file(p.name), p.side, p.side, seed++));
            p.bytes = testsupport::readFileBytes(materials->file(p.name));
        }
        song = testsupport::readFileBytes(songPath);
        encoded = decode(songPath);
        note(encoded.error);
    }
    static void TearDownTestSuite() { materials.reset(); }

    void SetUp() override {
        ASSERT_EQ(failure, "");
        // The materials are what the tests need: a song of the length asked for starting
        // with a frame, pictures of about 20 KB, 160 KB and 600 KB.
        ASSERT_NEAR(encoded.seconds, SongSeconds, 0.1);
        ASSERT_EQ(transfers::firstEvenFrameSync(song, 2), 0u);
        ASSERT_GT(smallJpeg.size(), 15000u);
        ASSERT_LT(smallJpeg.size(), 21000u);
        ASSERT_GT(coverJpeg.size(), 140000u);
        ASSERT_GT(hugeJpeg.size(), 500000u);
        ASSERT_GT(hugePng.size(), 500000u);
    }

    static std::vector<Id3Frame> pictureFrames(Pictures pictures, const std::string& description) {
        switch (pictures) {
        case Pictures::None: return {};
        case Pictures::SmallJpeg: return {{"APIC", id3Picture("image/jpeg", 3, description, smallJpeg)}};
        case Pictures::CoverJpeg: return {{"APIC", id3Picture("image/jpeg", 3, description, coverJpeg)}};
        case Pictures::HugeJpeg: return {{"APIC", id3Picture("image/jpeg", 3, description, hugeJpeg)}};
        case Pictures::CoverJpegThenHugePng:
            return {{"APIC", id3Picture("image/jpeg", 3, description, coverJpeg)},
                    {"APIC", id3Picture("image/png", 4, "back", hugePng)}};
        }
        return {};
    }

    static const Bytes& firstPicture(Pictures pictures) {
        switch (pictures) {
        case Pictures::CoverJpeg:
        case Pictures::CoverJpegThenHugePng: return coverJpeg;
        case Pictures::HugeJpeg: return hugeJpeg;
        default: return smallJpeg;
        }
    }

    // The tag the row asks for: its description and title are lengthened by a letter until
    // the first picture starts and the tag ends at the parities asked for.
    static Bytes tagOf(const TaggedSong& c) {
        std::string description = "a", title = "T";
        for (;;) {
            Id3Tag tag{c.major, c.extendedHeader, pictureFrames(c.pictures, description), c.padding, c.footer};
            tag.frames.push_back({"TIT2", id3Text(title)});
            if (c.endAt != 0) {
                tag.padding = 0;
                const std::size_t bare = id3TagBytes(tag).size();
                EXPECT_LE(bare, c.endAt) << "the pictures do not fit before the end asked for";
                tag.padding = c.endAt - std::min(bare, c.endAt);
            }
            Bytes bytes = id3TagBytes(tag);
            if (c.pictures != Pictures::None) {
                const Bytes& picture = firstPicture(c.pictures);
                const auto at = std::search(bytes.begin(), bytes.end(), picture.begin(), picture.begin() + 64);
                if (((at - bytes.begin()) % 2 == 0) != c.pictureAtEven) {
                    description += 'b';
                    continue;
                }
            }
            if (c.endAt == 0 && (bytes.size() % 2 == 1) != c.oddEnd) {
                title += 'x';
                continue;
            }
            return bytes;
        }
    }

    static inline std::unique_ptr<testsupport::TempDir> materials;
    static inline std::string failure;
    static inline Bytes song, smallJpeg, coverJpeg, hugeJpeg, hugePng;
    static inline Decoded encoded;
};

}  // namespace

TEST_F(TaggedMp3RoundTrip, CopyTakenBackDecodesAsThePcFile) {
    using O = OverSizeOutcome;
    const TaggedSong songs[] = {
        {.label = "no picture, v2.3", .outcome = O::SyncInTime},
        {.label = "no picture, v2.3, 30000 bytes of padding, an extended header",
         .padding = 30000,
         .extendedHeader = true},
        {.label = "no picture, v2.4, 30000 bytes of padding, footer, odd end",
         .major = 4,
         .padding = 30000,
         .oddEnd = true,
         .footer = true},
        {.label = "20 KB JPEG, v2.3, no padding", .pictures = Pictures::SmallJpeg, .outcome = O::SyncInTime},
        // Padded to end at the odd 21497, below 21504: the player takes no odd frame, and the
        // cut leaves out the 3 padding bytes from 21494 on.
        {.label = "20 KB JPEG, v2.3, ends at 21497", .pictures = Pictures::SmallJpeg, .endAt = 21497},
        {.label = "20 KB JPEG, v2.4, ends at 21496",
         .major = 4,
         .pictures = Pictures::SmallJpeg,
         .endAt = 21496,
         .outcome = O::SyncInTime},
        {.label = "160 KB JPEG, v2.3, no padding, even end", .pictures = Pictures::CoverJpeg},
        // The first frame at an odd offset: the cut is there, not at the first even frame
        // sync behind it (the second frame).
        {.label = "160 KB JPEG, v2.3, no padding, odd end", .pictures = Pictures::CoverJpeg, .oddEnd = true},
        {.label = "160 KB JPEG, v2.4, 4096 bytes of padding, even end",
         .major = 4,
         .pictures = Pictures::CoverJpeg,
         .padding = 4096},
        {.label = "160 KB JPEG, v2.4, 4096 bytes of padding, footer, odd end",
         .major = 4,
         .pictures = Pictures::CoverJpeg,
         .padding = 4096,
         .oddEnd = true,
         .footer = true},
        // The JPEG's marker two bytes in is an even frame sync in time: sent whole.
        {.label = "160 KB JPEG starting at an even offset",
         .pictures = Pictures::CoverJpeg,
         .pictureAtEven = true,
         .outcome = O::SyncInTime},
        {.label = "600 KB JPEG, v2.4, 2048 bytes of padding, extended header",
         .major = 4,
         .pictures = Pictures::HugeJpeg,
         .padding = 2048,
         .extendedHeader = true},
        // Frame-sync patterns all through the PNG, behind the first 21504 bytes.
        {.label = "160 KB JPEG then 600 KB PNG, v2.3, odd end",
         .pictures = Pictures::CoverJpegThenHugePng,
         .oddEnd = true},
        {.label = "160 KB JPEG then 600 KB PNG, v2.4, even end",
         .major = 4,
         .pictures = Pictures::CoverJpegThenHugePng},
        // 1000 zero bytes behind the tag that it does not count: the cut is at the frame
        // behind them.
        {.label = "no picture, v2.4, 30000 bytes of padding, a gap before the first frame",
         .major = 4,
         .padding = 30000,
         .gap = 1000},
    };
    for (const TaggedSong& c : songs) {
        SCOPED_TRACE(c.label);
        const Bytes tag = tagOf(c);
        Bytes pc = tag;
        pc.resize(pc.size() + c.gap, 0);
        pc.insert(pc.end(), song.begin(), song.end());
        const std::uint64_t firstFrame = pc.size() - song.size();

        TransferRig rig(true);
        rig.seedPlayer({{"song.mp3", pc}});
        ASSERT_EQ(rig.rowNames(), std::vector<std::string>{"song.mp3"});
        const std::string pcPath = rig.seedFolder.file("song.mp3");
        const transfers::OverSizeResult shape = transfers::checkOverSizeFile(pcPath, "song.mp3");
        EXPECT_EQ(shape.outcome, c.outcome);
        ASSERT_EQ(rig.upload({"song.mp3"}), 1);
        const Bytes back = rig.readPcFile("song.mp3");
        EXPECT_TRUE(testsupport::readFileBytes(pcPath) == pc) << "the PC file changed";

        if (c.outcome == O::Shortened) {
            EXPECT_EQ(shape.firstFrame, firstFrame);
            ASSERT_EQ(back.size(), pc.size() - (firstFrame - OverSizeKeep));
            // The player finds the first frame at 21494; the kept header says the tag ends
            // there, all else kept is as it was.
            EXPECT_EQ(transfers::firstEvenFrameSync(back, transfers::OverSizeLimit), OverSizeKeep);
            const auto header = transfers::readId3v2Header(back);
            ASSERT_TRUE(header.has_value());
            EXPECT_EQ(header->end(), OverSizeKeep);
            EXPECT_EQ(header->major, c.major);
            EXPECT_TRUE(std::equal(back.begin() + 10, back.begin() + OverSizeKeep, pc.begin() + 10));
            EXPECT_TRUE(std::equal(back.begin() + OverSizeKeep, back.end(), pc.begin() + firstFrame));
        } else {
            EXPECT_TRUE(back == pc) << "the copy differs from the PC file";
        }

        const Decoded pcSound = decode(pcPath);
        const Decoded backSound = decode(rig.pcPath("song.mp3"));
        ASSERT_EQ(pcSound.error + backSound.error, "");
        EXPECT_NEAR(backSound.seconds, encoded.seconds, 1e-6);
        EXPECT_TRUE(backSound.samples == encoded.samples)
            << backSound.samples.size() << " samples taken back, " << encoded.samples.size() << " encoded";
        // Behind a gap the PC file's first frame (LAME's own information on the encoder's
        // delay) is not where the tag ends, and ffmpeg plays it as sound; the copy has it at
        // the tag's end again and decodes as encoded.
        if (c.gap == 0) {
            EXPECT_NEAR(backSound.seconds, pcSound.seconds, 1e-6);
            EXPECT_TRUE(backSound.samples == pcSound.samples)
                << backSound.samples.size() << " samples taken back, " << pcSound.samples.size() << " on the PC";
        }
    }
}

TEST_F(TaggedMp3RoundTrip, JunkBeforeTheFirstFrameWithoutATagIsLeftOutAndTheSoundStays) {
    // 40000 bytes that are neither a tag nor hold a frame sync, then the song.
    Bytes pc(40000);
    for (std::size_t i = 0; i < pc.size(); ++i)
        pc[i] = static_cast<std::uint8_t>(i % 251);
    pc.insert(pc.end(), song.begin(), song.end());

    TransferRig rig(true);
    rig.seedPlayer({{"junk.mp3", pc}});
    ASSERT_EQ(rig.upload({"junk.mp3"}), 1);
    const Bytes back = rig.readPcFile("junk.mp3");
    ASSERT_EQ(back.size(), pc.size() - 18506);
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + OverSizeKeep, pc.begin()));
    EXPECT_TRUE(std::equal(back.begin() + OverSizeKeep, back.end(), pc.begin() + 40000));
    EXPECT_EQ(transfers::firstEvenFrameSync(back), OverSizeKeep);

    const Decoded pcSound = decode(rig.seedFolder.file("junk.mp3"));
    const Decoded backSound = decode(rig.pcPath("junk.mp3"));
    ASSERT_EQ(pcSound.error + backSound.error, "");
    EXPECT_GT(pcSound.seconds, SongSeconds - 0.1);
    EXPECT_NEAR(backSound.seconds, pcSound.seconds, 1e-6);
    EXPECT_TRUE(backSound.samples == pcSound.samples)
        << backSound.samples.size() << " samples taken back, " << pcSound.samples.size() << " on the PC";
}

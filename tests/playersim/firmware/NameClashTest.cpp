// SPDX-License-Identifier: GPL-3.0-or-later
// Names that clash across long and short names. Readers of the card or the internal
// memory look a name up among both kinds, ASCII case ignored, so the player refuses a
// new file whose long name another file already goes by, and gives a new file a short
// name that is no other file's long name. Afterwards every name of every file leads
// mcopy to that file, and the image is clean.

#include "SimFixture.h"
#include "VolumeHelpers.h"

using namespace simtest;

namespace {

struct ClashCase {
    const char* what;
    NewFile first;
    bool firstByMtools;  // put there by mcopy: a short name only
    NewFile second;
    const char* refusal;  // what the log says; null: the second file is taken
};

NewFile withLongName(const std::string& name, const std::string& longName) {
    NewFile file{name};
    file.longName = ascii16(longName);
    return file;
}

}  // namespace

class NameClash : public SimFixture {
protected:
    // Puts the first file of a case onto the emptied internal memory.
    void putFirst(const ClashCase& c, const Bytes& data) {
        ASSERT_TRUE(formatMemory(*link, Memory::Internal));
        if (!c.firstByMtools) {
            send(Memory::Internal, c.first.name, data);
            return;
        }
        const std::string internal = image(Memory::Internal);
        stopPlayer();
        ASSERT_TRUE(mcopyIn(internal, data, c.first.name));
        start(playersim::SimulatedPlayer::smallOptions());
    }
};

TEST_F(NameClash, EachNameLeadsToOneFile) {
    const char* const takenByShortName = "a file of that name exists: PLAYLIST.MP3 is the short name of another file";
    const std::vector<ClashCase> cases = {
        {"a long name that is another file's short name", NewFile{"playlist_track_1.mp3"}, false,
         NewFile{"PLAYLIST.MP3"}, takenByShortName},
        {"the same in other case", NewFile{"playlist_track_1.mp3"}, false, NewFile{"Playlist.mp3"}, takenByShortName},
        {"a long name that is the short name of a file without a long name", NewFile{"PLAYLIST.MP3"}, true,
         NewFile{"playlist.mp3"}, takenByShortName},
        {"a short name that is another file's long name", withLongName("other.mp3", "PLAYLIST.MP3"), false,
         NewFile{"playlist_track_1.mp3"}, nullptr},
        {"the same in other case", withLongName("other.mp3", "playlist.mp3"), false, NewFile{"playlist_track_1.mp3"},
         nullptr},
    };
    for (const ClashCase& c : cases) {
        SCOPED_TRACE(c.what);
        putFirst(c, patternBytes(3000, 1));
        player().clearLog();
        const bool sent = sendFile(*link, Memory::Internal, c.second, patternBytes(5000, 2));
        if (c.refusal) {
            EXPECT_FALSE(sent);
            EXPECT_TRUE(player().logContains(c.refusal)) << player().logLines().back();
            EXPECT_EQ(volume(Memory::Internal).list().size(), 1u);
        } else {
            EXPECT_TRUE(sent);
            EXPECT_EQ(volume(Memory::Internal).list().size(), 2u);
        }
        EXPECT_TRUE(fattest::everyNameReadsItsOwnFile(image(Memory::Internal), volume(Memory::Internal)));
        const FsckReport fsck = fsckImage(image(Memory::Internal));
        EXPECT_TRUE(fsck.clean) << fsck.output;
        link->CloseDevice();
    }
}

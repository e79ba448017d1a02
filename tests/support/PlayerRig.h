// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rig every in-process test of the player operations builds on: the simulated player
// on a virtual clock, a request log between it and the link, a recording window port and
// the operations' hub over them:
//
//   frame -> link -> RecordingChannel (log) -> [a channel put between] -> simulated player
//
// `Ui` is the recording port the tests read: RecordingFrame, or one that also keeps what
// a test needs (a timeline, the list at each box). It is made from the clock, and also
// from the log when it takes one. A rig that puts something between the log and the
// player (a fault plug) makes it from the player and keeps it through `between()`.

#include "link/MemorySelection.h"
#include "link/PlayerLink.h"
#include "platform/LanguageId.h"
#include "playerfiles/PlayerFrame.h"
#include "playersim/firmware/SimulatedPlayer.h"
#include "support/RecordingChannel.h"
#include "support/RecordingFrame.h"
#include "support/TempDir.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace testsupport {

// Puts a file straight onto a volume: `shortName11` is the stored 8.3 name (8 + 3, space
// padded), `longName` empty for none.
void putFileOn(playersim::FatVolume& volume, const std::string& shortName11, const std::u16string& longName,
               const std::vector<std::uint8_t>& bytes);
// The same with `size` zero bytes, written in pieces so a large file costs little memory.
void putZeroFileOn(playersim::FatVolume& volume, const std::string& shortName11, const std::u16string& longName,
                   std::uint32_t size);

// The memory of a player; a test that names a memory the player lacks fails.
playersim::FatVolume& memoryOf(playersim::SimulatedPlayer& sim, playersim::Memory memory);
// Column 0 of the player file list a recording port holds.
std::vector<std::string> listedNames(const RecordingFrame& ui);
// Selects the rows whose column 0 is one of `names`; a name not in the list fails the test.
void selectListed(RecordingFrame& ui, const std::vector<std::string>& names);
// Forgets the port's boxes, events and timer state, as a new command starts.
void forgetWindowLog(RecordingFrame& ui);

// Makes the channel put between the log and the player, from the player.
using BetweenMaker = std::function<std::unique_ptr<platform::DeviceChannel>(playersim::SimulatedPlayer&)>;

template <class Ui = RecordingFrame>
class PlayerRig {
public:
    // A player on fresh images under `scratchParent` (the system temp folder when empty),
    // or on the images already in `imagesFolder` when it is given.
    struct Setup {
        playersim::PlayerOptions options = playersim::SimulatedPlayer::smallOptions();
        std::string scratchParent;
        std::string imagesFolder;
        BetweenMaker between;
    };

    explicit PlayerRig(Setup setup = {})
        : playerDir(makeDir(setup.scratchParent)),
          folder(setup.imagesFolder.empty() ? playerDir.path() : setup.imagesFolder),
          sim(folder, setup.options, clock),
          between_(setup.between ? setup.between(sim) : nullptr),
          channel(between_ ? *between_ : sim.channel()),
          ui(makeUi(clock, channel)),
          link(channel, [this] { ui.armPollTimer(); }),
          frame(link, ui, platform::EnglishLanguageId) {}
    PlayerRig(const PlayerRig&) = delete;
    PlayerRig& operator=(const PlayerRig&) = delete;

    playersim::Player& player() { return sim.player(); }
    playersim::FatVolume& volume(playersim::Memory memory) { return memoryOf(sim, memory); }
    std::string image(playersim::Memory memory) const { return sim.imagePath(memory); }
    // The memory the operations work on, as the memory buttons set it.
    void selectMemory(playersim::Memory memory) {
        link.f_internal =
            memory == playersim::Memory::Internal ? playerlink::InternalMemorySelected : playerlink::CardSelected;
    }

    void putOnPlayer(playersim::Memory memory, const std::string& shortName11, const std::u16string& longName,
                     const std::vector<std::uint8_t>& bytes) {
        putFileOn(volume(memory), shortName11, longName, bytes);
    }
    std::vector<std::string> rowNames() const { return listedNames(ui); }
    void selectRows(const std::vector<std::string>& names) { selectListed(ui, names); }
    void clearWindowLog() { forgetWindowLog(ui); }

    TempDir playerDir;         // the rig's own folder, whether or not its images lie there
    const std::string folder;  // of the memory images
    platform::VirtualClock clock;
    playersim::SimulatedPlayer sim;

protected:
    platform::DeviceChannel& between() { return *between_; }

private:
    static TempDir makeDir(const std::string& parent) {
        if (parent.empty())
            return TempDir();
        return TempDir(parent);
    }
    static Ui makeUi(platform::VirtualClock& clock, RecordingChannel& log) {
        if constexpr (std::is_constructible_v<Ui, platform::VirtualClock&, RecordingChannel&>)
            return Ui(clock, log);
        else
            return Ui(clock);
    }

    std::unique_ptr<platform::DeviceChannel> between_;

public:
    RecordingChannel channel;
    Ui ui;
    playerlink::PlayerLink link;
    playerfiles::PlayerFrame frame;
};

}  // namespace testsupport

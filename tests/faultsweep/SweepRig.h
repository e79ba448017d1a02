#pragma once
// One simulated player on a virtual clock, a PC folder, and the player operations' hub,
// with the fault plug and a request log between the link and the player:
//
//   link -> RecordingChannel (log) -> FaultPlug (count, fault) -> simulated player
//
// A rig is made fresh for every run of a sweep, so no run sees what another left. Its
// folders lie in memory where the system offers it (/dev/shm): an upload flushes every
// file it writes, and a sweep writes thousands.
//
// The memories have 4 KiB clusters, the smallest the player offers, so that a file of a
// few clusters takes every step of a transfer (whole clusters, a tail with a partial
// sector, the rest of the last cluster) in a few dozen requests.

#include "FaultPlug.h"

#include "link/PlayerLink.h"
#include "playerfiles/PlayerFrame.h"
#include "playersim/firmware/SimulatedPlayer.h"
#include "support/RecordingChannel.h"
#include "support/RecordingFrame.h"
#include "support/TempDir.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace faultsweep {

using Bytes = std::vector<std::uint8_t>;
// Files by name with their bytes: a PC folder, or a memory of the player.
using FileSet = std::map<std::string, Bytes>;

// The player's memories in a sweep: small, with 4 KiB clusters.
playersim::PlayerOptions sweepPlayerOptions();

// `size` bytes that differ from seed to seed and along the file.
Bytes patterned(std::size_t size, unsigned seed);

class SweepRig {
public:
    // Selects `memory` for the operations (f_internal) until the rig goes.
    explicit SweepRig(playersim::Memory memory);
    ~SweepRig();
    SweepRig(const SweepRig&) = delete;
    SweepRig& operator=(const SweepRig&) = delete;

    playersim::Player& player() { return sim.player(); }
    playersim::FatVolume& volume(playersim::Memory memory);
    std::string image(playersim::Memory which) const { return sim.imagePath(which); }

    // Puts a file straight onto a memory: `shortName11` is the stored 8.3 name (8 + 3,
    // space padded), `longName` empty for none.
    void putOnPlayer(playersim::Memory memory, const std::string& shortName11, const std::u16string& longName,
                     const Bytes& bytes);
    void putOnPc(const std::string& name, const Bytes& bytes) const;

    // What a memory holds: each file under its 8.3 name and long name, with its bytes.
    FileSet playerFiles(playersim::Memory memory);
    // What the PC folder holds, hidden and temporary files included.
    FileSet pcFiles() const;

    // Column 0 of the player file list.
    std::vector<std::string> rowNames() const;
    // Selects the rows of the player file list whose column 0 is one of `names`.
    void selectRows(const std::vector<std::string>& names);
    // Forgets the window port's boxes, events and timer state, as a new command starts.
    void clearWindowLog();

    // The requests (control requests, bulk writes and reads) logged from index `from` of
    // the channel log on.
    std::vector<testsupport::ChannelEvent> requestsSince(std::size_t from) const;

    const playersim::Memory memory;
    testsupport::TempDir playerDir;
    testsupport::TempDir pc;
    platform::VirtualClock clock;
    playersim::SimulatedPlayer sim;
    FaultPlug plug;
    testsupport::RecordingChannel channel;
    testsupport::RecordingFrame ui;
    playerlink::PlayerLink link;
    playerfiles::PlayerFrame frame;
};

}  // namespace faultsweep

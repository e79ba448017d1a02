// SPDX-License-Identifier: GPL-3.0-or-later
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

#include "support/Patterned.h"
#include "support/PlayerRig.h"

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
inline Bytes patterned(std::size_t size, unsigned seed) { return testsupport::patternBytes(size, seed); }

class SweepRig : public testsupport::PlayerRig<> {
public:
    // Selects `memory` for the operations until the rig goes.
    explicit SweepRig(playersim::Memory memory);

    void putOnPc(const std::string& name, const Bytes& bytes) const;

    // What a memory holds: each file under its 8.3 name and long name, with its bytes.
    FileSet playerFiles(playersim::Memory which);
    // What the PC folder holds, hidden and temporary files included.
    FileSet pcFiles() const;

    // The requests (control requests, bulk writes and reads) logged from index `from` of
    // the channel log on.
    std::vector<testsupport::ChannelEvent> requestsSince(std::size_t from) const;

    const playersim::Memory memory;
    FaultPlug& plug;
    testsupport::TempDir pc;
};

}  // namespace faultsweep

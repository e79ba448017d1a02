// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sweep shared by the operations: run an operation once without a fault to count its
// device requests, then once for every request n = 1 .. count and each fault of
// FaultPlug.h (a pulled cable, a single failed request), each run on a fresh rig, and
// check every time:
//
//   - the n-th request is the one that failed, and the operation returned within the
//     virtual time of the fault-free run plus the time-out of the request that went
//     unanswered (a failed request adds no time at all);
//   - the operation's own failure exit (the checks the operation brings);
//   - both memory images are fsck.fat -n clean;
//   - no file, on the PC or on the player, is lost, half written or left as a temporary:
//     each file is as it was before the run or as the fault-free run left it, and a file
//     that both had is still there;
//   - once the cable is back, the next operation succeeds and brings the PC folder and
//     both memories to exactly what the fault-free run left.

#include "FaultPlug.h"
#include "SweepRig.h"

#include "playersim/firmware/PlayerOptions.h"

#include <functional>
#include <string>

namespace faultsweep {

// One faulted run, as its checks see it.
struct FaultedRun {
    unsigned n = 0;  // the request that failed, 1 = the operation's first
    Fault fault = Fault::PulledCable;
    // The request belongs to the listing the operation ends with (after a delete, a
    // format or a transfer): the operation's own part had succeeded.
    bool inClosingListing = false;
    bool lastRequest = false;  // n is the operation's last request
    int result = 0;            // what the operation returned
};

struct OperationSweep {
    std::string name;
    playersim::Memory memory = playersim::Memory::Internal;
    // Sets the rig up without faults: files on the player and the PC, a listing, a selection.
    std::function<void(SweepRig&)> prepare;
    // The operation; its result (0 for a command that returns nothing).
    std::function<int(SweepRig&)> run;
    // What a run without a fault shows.
    std::function<void(SweepRig&, int result)> expectSuccess;
    // What a run whose n-th request failed shows.
    std::function<void(SweepRig&, const FaultedRun&)> expectFailureExit;
    // The next operation once the cable is back, with its checks.
    std::function<void(SweepRig&)> recover;
};

// Sweeps every request of the operation with both faults and prints how many requests
// it swept; returns that count.
unsigned sweepEveryRequest(const OperationSweep& operation);

// Rows of the player file list that can follow a listing: none, or the memory's files
// in directory order (their long names, else their 8.3 texts).
std::vector<std::string> playerDisplayNames(SweepRig& rig, playersim::Memory memory);

}  // namespace faultsweep

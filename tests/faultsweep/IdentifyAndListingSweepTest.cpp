// SPDX-License-Identifier: GPL-3.0-or-later
// A request failing at every point of the identify and of the listing of each memory:
// neither shows a message, both leave the device closed and the poll armed, a listing
// leaves either its earlier state or the complete listing, and the next one succeeds.

#include "RequestSweep.h"
#include "SweepChecks.h"

#include "link/Identify.h"
#include "playerfiles/RefreshRoot.h"

#include <gtest/gtest.h>

namespace faultsweep {
namespace {

using playerfiles::PaneAvail;
using playerfiles::PaneState;
using playerfiles::PaneTotal;
using playerfiles::PaneUsed;
using playersim::Memory;

// Describes the identify and the listing as sets of lambdas that sweepEveryRequest calls. On a
// fault-free rig it calls prepare, run and expectSuccess; then, on a fresh rig for each request
// and fault, prepare, run, expectFailureExit and recover. The steps share state through the rig,
// while the result of run is handed on by the sweep. The listing lambdas capture the memory and
// the expected rows by value, once for each memory.
constexpr unsigned char BothMemoriesPresent = 3;
// Unsigned, so it widens to 255 when compared with the int result of a run, not to -1.
constexpr unsigned char IdentifyFailed = 0xFF;
// Written to the panes before a listing, so that an untouched pane can be told from a rewritten
// one.
const char* const EarlierCapacity[] = {"Total : earlier", "Used : earlier", "Avail : earlier"};
// The order total, used, avail must match EarlierCapacity and the texts of capacityTexts, as all
// three are paired by index.
constexpr int CapacityPanes[] = {PaneTotal, PaneUsed, PaneAvail};

TEST(RequestSweep, Identify) {
    OperationSweep identify;
    identify.name = "the identify";
    identify.prepare = [](SweepRig& rig) {
        rig.putOnPlayer(Memory::Internal, "SONG    MP3", u"song.mp3", patterned(900, 1));
    };
    identify.run = [](SweepRig& rig) { return static_cast<int>(playerlink::B_Invoke(rig.link)); };
    identify.expectSuccess = [](SweepRig& rig, int result) {
        EXPECT_EQ(result, BothMemoriesPresent);
        EXPECT_FALSE(rig.link.deviceOpen());
        // Success must not have armed the poll at all, whereas the failure exit must leave the
        // timer running.
        EXPECT_EQ(rig.ui.armCount, 0);
    };
    identify.expectFailureExit = [](SweepRig& rig, const FaultedRun& run) {
        EXPECT_EQ(run.result, IdentifyFailed);
        EXPECT_FALSE(rig.link.deviceOpen());
        EXPECT_TRUE(rig.ui.timerRunning);
        expectBoxes(rig, {});
    };
    identify.recover = [](SweepRig& rig) { EXPECT_EQ(playerlink::B_Invoke(rig.link), BothMemoriesPresent); };
    sweepEveryRequest(identify);
}

void expectCapacityPanes(const SweepRig& rig, const std::array<std::string, 3>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(rig.ui.status(CapacityPanes[i]), texts[i]);
}

// Formats the figures the listing stored in the table, so this checks only that the panes agree
// with the table; the free bytes are compared with the volume separately.
std::array<std::string, 3> reportedCapacity(const SweepRig& rig) {
    return playerfiles::capacityTexts(rig.frame.table.ul_totalmemory, rig.frame.table.ul_availmemory);
}

TEST(RequestSweep, ListingOfEachMemory) {
    for (const Memory memory : {Memory::Internal, Memory::Card}) {
        const Memory other = memory == Memory::Internal ? Memory::Card : Memory::Internal;
        // The third file is stored without a long name, so its row shows the 8.3 text: GAMMA
        // padded with three spaces to eight characters, then the dot and extension. The order is
        // the one in which prepare stores the files.
        const std::vector<std::string> listed = {"alpha.bin", "beta.bin", "GAMMA   .TXT"};
        OperationSweep listing;
        listing.name = "the listing of the " + std::string(playersim::memoryName(memory)) + " memory";
        listing.memory = memory;
        listing.prepare = [memory, other](SweepRig& rig) {
            rig.putOnPlayer(memory, "ALPHA   BIN", u"alpha.bin", patterned(3000, 1));
            rig.putOnPlayer(memory, "BETA    BIN", u"beta.bin", patterned(100, 2));
            rig.putOnPlayer(memory, "GAMMA   TXT", u"", patterned(1, 3));
            // A file on the other memory makes a listing of the wrong memory show up as a wrong
            // row.
            rig.putOnPlayer(other, "OTHER   BIN", u"other.bin", patterned(200, 4));
            for (std::size_t i = 0; i < std::size(CapacityPanes); ++i)
                rig.ui.setStatusText(CapacityPanes[i], EarlierCapacity[i]);
        };
        listing.run = [](SweepRig& rig) { return playerfiles::B_RefreshRoot(rig.frame); };
        listing.expectSuccess = [listed, memory](SweepRig& rig, int result) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(rig.rowNames(), listed);
            EXPECT_EQ(rig.frame.table.ul_availmemory, rig.volume(memory).freeBytes());
            expectCapacityPanes(rig, reportedCapacity(rig));
            EXPECT_FALSE(rig.link.deviceOpen());
            EXPECT_EQ(rig.ui.armCount, 0);
        };
        listing.expectFailureExit = [listed](SweepRig& rig, const FaultedRun& run) {
            EXPECT_EQ(run.result, 0);
            expectBoxes(rig, {});
            EXPECT_EQ(rig.ui.status(PaneState), "");
            EXPECT_FALSE(rig.link.deviceOpen());
            EXPECT_TRUE(rig.ui.timerRunning);
            if (run.lastRequest) {
                // Only the closing EndCmd comes after the rows and the capacity are shown.
                EXPECT_EQ(rig.rowNames(), listed);
                expectCapacityPanes(rig, reportedCapacity(rig));
            } else {
                // A failure at any earlier request must leave no partial rows and the texts set by
                // prepare: in a listing of 12 requests, n = 11 still comes here and only n = 12
                // takes the branch above.
                EXPECT_TRUE(rig.rowNames().empty());
                expectCapacityPanes(rig, {EarlierCapacity[0], EarlierCapacity[1], EarlierCapacity[2]});
            }
        };
        listing.recover = [listed](SweepRig& rig) {
            EXPECT_EQ(playerfiles::B_RefreshRoot(rig.frame), 1);
            EXPECT_EQ(rig.rowNames(), listed);
        };
        sweepEveryRequest(listing);
    }
}

}  // namespace
}  // namespace faultsweep

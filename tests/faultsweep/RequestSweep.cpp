// SPDX-License-Identifier: GPL-3.0-or-later
#include "RequestSweep.h"

#include "CleanImages.h"
#include "platform/CodePage.h"
#include "support/VolumeNames.h"

#include <cctype>
#include <cstdio>
#include <gtest/gtest.h>

namespace faultsweep {

namespace {

using playersim::Memory;
using testsupport::ChannelEvent;

constexpr Memory BothMemories[] = {Memory::Internal, Memory::Card};
constexpr Fault BothFaults[] = {Fault::PulledCable, Fault::FailedRequest};

// Failures recorded in the running test so far.
int failuresSoFar() { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }

// A name GoogleTest takes as a property key (an XML attribute name).
std::string propertyKey(const std::string& text) {
    std::string key = "requests_swept_";
    for (char c : text)
        key += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return key;
}

// The 1-based number of the first request of the listing that follows the operation's
// own part: the StartCmd just before the first Directory packet ('#', 0, 4, ':', memory
// letter, 'G'). 0 when there is no listing.
unsigned firstListingRequest(const std::vector<ChannelEvent>& requests) {
    for (std::size_t i = 1; i < requests.size(); ++i) {
        const ChannelEvent& e = requests[i];
        if (e.kind == ChannelEvent::Write && e.bytes.size() >= 6 && e.bytes[0] == '#' && e.bytes[3] == ':' &&
            (e.bytes[4] == 'M' || e.bytes[4] == 'S') && e.bytes[5] == 'G')
            return static_cast<unsigned>(i);  // the StartCmd at index i - 1, counted from 1
    }
    return 0;
}

struct Snapshot {
    FileSet pc;
    FileSet internal;
    FileSet card;
    const FileSet& of(Memory memory) const { return memory == Memory::Internal ? internal : card; }
};

Snapshot snapshot(SweepRig& rig) {
    return {rig.pcFiles(), rig.playerFiles(Memory::Internal), rig.playerFiles(Memory::Card)};
}

// Each file is as it was before or as the fault-free run left it; a file both had is
// still there; nothing else is.
void expectEachFileBeforeOrAfter(const FileSet& now, const FileSet& before, const FileSet& after, const char* where) {
    for (const auto& [name, bytes] : now) {
        const auto b = before.find(name);
        const auto a = after.find(name);
        const bool asBefore = b != before.end() && b->second == bytes;
        const bool asAfter = a != after.end() && a->second == bytes;
        EXPECT_TRUE(asBefore || asAfter) << where << ": " << name << " (" << bytes.size()
                                         << " bytes) is neither as before nor as a complete run leaves it";
    }
    for (const auto& [name, bytes] : before) {
        if (after.count(name)) {
            EXPECT_TRUE(now.count(name)) << where << ": " << name << " was lost";
        }
    }
}

void expectImagesClean(SweepRig& rig, CleanImages& images) {
    for (Memory memory : BothMemories) {
        std::string report;
        EXPECT_TRUE(images.clean(rig.image(memory), &report)) << playersim::memoryName(memory) << " image: " << report;
    }
}

struct FaultFreeRun {
    unsigned requests = 0;
    std::uint32_t elapsedMs = 0;
    std::vector<ChannelEvent> log;
    Snapshot before;
    Snapshot after;
};

FaultFreeRun runWithoutFault(const OperationSweep& op, CleanImages& images) {
    SweepRig rig(op.memory);
    op.prepare(rig);
    FaultFreeRun run;
    run.before = snapshot(rig);
    const std::size_t from = rig.channel.events.size();
    const unsigned seen = rig.plug.requestsSeen();
    const std::uint32_t start = rig.clock.tickCount();
    const int result = op.run(rig);
    run.elapsedMs = rig.clock.tickCount() - start;
    run.requests = rig.plug.requestsSeen() - seen;
    run.log = rig.requestsSince(from);
    EXPECT_EQ(run.log.size(), run.requests);  // the log and the plug count the same requests
    {
        SCOPED_TRACE("without a fault");
        op.expectSuccess(rig, result);
        expectImagesClean(rig, images);
    }
    run.after = snapshot(rig);
    return run;
}

void runWithFault(const OperationSweep& op, const FaultFreeRun& clean, unsigned n, Fault fault, CleanImages& images) {
    const ChannelEvent& target = clean.log[n - 1];
    SCOPED_TRACE(op.name + ": " + faultName(fault) + " at request " + std::to_string(n) + " of " +
                 std::to_string(clean.requests) + " (" + target.brief() + ")");
    SweepRig rig(op.memory);
    op.prepare(rig);
    const Snapshot before = snapshot(rig);
    const std::size_t from = rig.channel.events.size();
    rig.plug.arm(n, fault);
    const std::uint32_t start = rig.clock.tickCount();

    FaultedRun run;
    run.n = n;
    run.fault = fault;
    const unsigned listing = firstListingRequest(clean.log);
    run.inClosingListing = listing != 0 && n >= listing;
    run.lastRequest = n == clean.requests;
    run.result = op.run(rig);

    // The fault hit the request it was meant for, and the operation gave up in time.
    const std::vector<ChannelEvent> log = rig.requestsSince(from);
    ASSERT_GE(log.size(), n);
    EXPECT_EQ(log[n - 1].brief(), target.brief());
    EXPECT_FALSE(log[n - 1].ok);
    const std::uint32_t unanswered = fault == Fault::PulledCable ? target.timeoutMs : 0;
    EXPECT_LE(rig.clock.tickCount() - start, clean.elapsedMs + unanswered);

    op.expectFailureExit(rig, run);
    expectImagesClean(rig, images);
    const Snapshot now = snapshot(rig);
    expectEachFileBeforeOrAfter(now.pc, before.pc, clean.after.pc, "PC folder");
    for (Memory memory : BothMemories)
        expectEachFileBeforeOrAfter(now.of(memory), before.of(memory), clean.after.of(memory),
                                    playersim::memoryName(memory).data());

    // The cable back in: the next operation succeeds and completes the work.
    rig.plug.plugIn();
    rig.clearWindowLog();
    {
        SCOPED_TRACE("the next operation");
        op.recover(rig);
    }
    expectImagesClean(rig, images);
    const Snapshot recovered = snapshot(rig);
    EXPECT_EQ(recovered.pc, clean.after.pc) << "PC folder after the next operation";
    EXPECT_EQ(recovered.internal, clean.after.internal) << "internal memory after the next operation";
    EXPECT_EQ(recovered.card, clean.after.card) << "card after the next operation";
}

}  // namespace

std::vector<std::string> playerDisplayNames(SweepRig& rig, Memory memory) {
    return testsupport::volumeDisplayNames(rig.volume(memory));
}

unsigned sweepEveryRequest(const OperationSweep& op) {
    const int failuresBefore = failuresSoFar();
    CleanImages images;
    const FaultFreeRun clean = runWithoutFault(op, images);
    if (failuresSoFar() != failuresBefore || clean.requests == 0) {
        ADD_FAILURE() << op.name << ": the fault-free run did not succeed or made no request";
        return 0;
    }
    for (unsigned n = 1; n <= clean.requests; ++n) {
        for (Fault fault : BothFaults) {
            runWithFault(op, clean, n, fault, images);
            if (failuresSoFar() != failuresBefore)
                return n;  // the first faulty point is the one to look at
        }
    }
    std::printf("swept %u requests of %s (%u runs, fsck.fat run on %d new image states)\n", clean.requests,
                op.name.c_str(), 2 * clean.requests, images.toolRuns());
    std::fflush(stdout);
    ::testing::Test::RecordProperty(propertyKey(op.name), static_cast<int>(clean.requests));
    return clean.requests;
}

}  // namespace faultsweep

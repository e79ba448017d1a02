// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransferRig.h"

#include "playerfiles/RefreshRoot.h"
#include "support/FileBytes.h"
#include "transfers/Download.h"
#include "transfers/Upload.h"

#include <algorithm>
#include <filesystem>

namespace transfertest {

// Builds a test's player and PC folder, runs transfers on them and reads back the request log. The
// log readers all start at mark_, an index into channel.events, so they see only the requests
// since the last mark() or resetLogs(). The constructor and seedPlayer() send requests of their
// own and therefore end in resetLogs(). The expected runs built here have the folded form that
// requestRuns() returns, so the two compare directly: listingRuns(3) holds "read 640 x3" and an
// "end" before "close", while listingRuns(0) goes from its last "read 64" straight to "close".
Runs listingRuns(int records) {
    Runs runs = {"start", "write 64", "read 64", "in", "end", "start", "write 64", "read 64"};
    if (records > 0) {
        runs.push_back(records == 1 ? "read 640" : "read 640 x" + std::to_string(records));
        runs.push_back("end");
    }
    runs.push_back("close");
    return runs;
}

Runs closedListing(int records) { return concat({"open"}, listingRuns(records)); }

TransferRig::TransferRig(bool internal) : TransferRig(internal, playersim::SimulatedPlayer::smallOptions()) {}

TransferRig::TransferRig(bool internal, const playersim::PlayerOptions& options)
    : PlayerRig(Setup{options, {}, {}, {}}) {
    selectMemory(internal ? playersim::Memory::Internal : playersim::Memory::Card);
    ui.pcFolderPath = pc.path() + "/";
    static_cast<void>(list());  // an empty memory lists as 0
    // Comes after list(), so that the requests and window events of this first listing stay out of
    // what a test counts.
    resetLogs();
}

void TransferRig::resetLogs() {
    ui.events.clear();
    ui.boxes.clear();
    ui.rowsAtBox.clear();
    ui.lastDialogValue.clear();
    ui.armCount = 0;
    mark();
}

void TransferRig::seedPlayer(const std::vector<std::pair<std::string, Bytes>>& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) {
        testsupport::writeFileBytes(seedFolder.file(name), bytes);
        names.push_back(name);
    }
    // The window points at seedFolder only while this download runs; afterwards it goes back to
    // pc, so that the test's own transfers work there.
    ui.pcFolderPath = seedFolder.path() + "/";
    download(names);
    ui.pcFolderPath = pc.path() + "/";
    ui.pcSelection.clear();
    resetLogs();
}

std::string TransferRig::image() const {
    // Asks the link rather than the constructor's argument, so the path follows the memory
    // selected at the time of the call.
    return sim.imagePath(link.f_internal == playerlink::InternalMemorySelected ? playersim::Memory::Internal
                                                                               : playersim::Memory::Card);
}

void TransferRig::writePcFile(const std::string& name, const Bytes& bytes) const {
    testsupport::writeFileBytes(pc.file(name), bytes);
}

Bytes TransferRig::readPcFile(const std::string& name) const { return testsupport::readFileBytes(pc.file(name)); }

bool TransferRig::pcFileExists(const std::string& name) const { return std::filesystem::exists(pc.file(name)); }

std::vector<std::string> TransferRig::pcFolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(pc.path()))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order; sorting lets a test compare against a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

int TransferRig::download(const std::vector<std::string>& pcNames) {
    ui.pcSelection = pcNames;
    return transfers::B_Download(frame, "ALL");
}

int TransferRig::upload(const std::vector<std::string>& playerNames) {
    selectRows(playerNames);
    return transfers::B_Upload(frame);
}

int TransferRig::list() { return playerfiles::B_RefreshRoot(frame); }

// "out", "write 4096", "write 4096", "end" becomes "out", "write 4096 x2", "end". Only neighbours
// are folded, so the same request after a different one starts a new run.
std::vector<std::string> TransferRig::requestRuns() const {
    std::vector<std::string> runs;
    std::string last;
    int count = 0;
    auto flush = [&] {
        if (count > 0)
            runs.push_back(count == 1 ? last : last + " x" + std::to_string(count));
    };
    for (const std::string& brief : channel.briefs(mark_)) {
        if (brief == last) {
            ++count;
            continue;
        }
        flush();
        last = brief;
        count = 1;
    }
    // The last run has no different request after it to push it out.
    flush();
    return runs;
}

Bytes TransferRig::dataWrittenAfterOut(int n) const {
    Bytes bytes;
    int outs = 0;
    for (std::size_t i = mark_; i < channel.events.size(); ++i) {
        const auto& e = channel.events[i];
        const std::string brief = e.brief();
        if (brief == "out") {
            ++outs;
            continue;
        }
        // Stopping here keeps out the command blocks written before the next "out".
        if (outs == n && brief == "end")
            break;
        if (outs == n && e.kind == testsupport::ChannelEvent::Write)
            bytes.insert(bytes.end(), e.bytes.begin(), e.bytes.end());
    }
    return bytes;
}

Bytes TransferRig::dataReadForFile(int n) const {
    // The reply is the first 64-byte read after the second StartCmd of the exchange.
    Bytes bytes;
    int files = 0;
    bool inData = false;
    for (std::size_t i = mark_; i < channel.events.size(); ++i) {
        const auto& e = channel.events[i];
        // A write of 1024 bytes marks the start of a file's exchange, so n counts these writes
        // from 1.
        if (e.kind == testsupport::ChannelEvent::Write && e.length == 1024) {
            ++files;
            inData = false;
            continue;
        }
        if (files != n)
            continue;
        if (e.brief() == "end")
            break;
        if (e.kind == testsupport::ChannelEvent::Read) {
            // The first read after that write is skipped as the reply; the reads after it are the
            // file's data.
            if (!inData) {
                inData = true;  // the reply
                continue;
            }
            bytes.insert(bytes.end(), e.bytes.begin(), e.bytes.end());
        }
    }
    return bytes;
}

int TransferRig::countSinceMark(const std::string& brief) const {
    const auto briefs = channel.briefs(mark_);
    // Whole briefs are compared: "read 64" does not count a "read 640".
    return static_cast<int>(std::count(briefs.begin(), briefs.end(), brief));
}

}  // namespace transfertest

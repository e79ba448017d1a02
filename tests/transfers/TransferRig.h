// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PC folder, the simulated player on a virtual clock, a request log between them and
// the recording window port: everything a download or upload test runs against.

#include "support/Concat.h"
#include "support/Patterned.h"
#include "support/PlayerRig.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace transfertest {

using Bytes = std::vector<std::uint8_t>;
using Runs = std::vector<std::string>;
using testsupport::concat;

// The recording port, also keeping the player list as it stood at each message box.
class TransferFrame : public testsupport::RecordingFrame {
public:
    using RecordingFrame::RecordingFrame;
    playerfiles::MessageAnswer messageBox(const std::string& text, const std::string& caption,
                                          playerfiles::MessageIcon icon, playerfiles::MessageButtons buttons) override {
        rowsAtBox.push_back(rows);
        return RecordingFrame::messageBox(text, caption, icon, buttons);
    }
    std::vector<std::vector<std::array<std::string, 3>>> rowsAtBox;
};

// `size` bytes that differ from file to file (seeded) and from block to block.
using testsupport::patternBytes;

// The request runs of the listing that follows a transfer, on a device left open, of
// `records` files.
Runs listingRuns(int records);
// The same listing on a closed device, which it opens first.
Runs closedListing(int records);

class TransferRig : public testsupport::PlayerRig<TransferFrame> {
public:
    // Memory: true for the internal memory, false for the card. Lists that memory once.
    explicit TransferRig(bool internal = true);
    // The same on memories of the sizes `options` give.
    TransferRig(bool internal, const playersim::PlayerOptions& options);

    // The image of the memory the rig works on.
    std::string image() const;
    std::string pcPath(const std::string& name) const { return pc.file(name); }

    void writePcFile(const std::string& name, const Bytes& bytes) const;
    Bytes readPcFile(const std::string& name) const;
    bool pcFileExists(const std::string& name) const;
    // Names in the PC folder, sorted (temporary files included).
    std::vector<std::string> pcFolderNames() const;

    int download(const std::vector<std::string>& pcNames);
    // Puts files on the player through a download from a folder of its own, then clears
    // the logs and sets the mark: the PC folder stays empty.
    void seedPlayer(const std::vector<std::pair<std::string, Bytes>>& files);
    int upload(const std::vector<std::string>& playerNames);  // selects the rows by name
    int list();

    // Requests since the last mark, with equal neighbours folded: "write 64 x16".
    std::vector<std::string> requestRuns() const;
    void mark() { mark_ = channel.events.size(); }
    // Bytes written after the n-th OutCmd since the mark (1 = first) up to the next EndCmd.
    Bytes dataWrittenAfterOut(int n) const;
    // Bytes read after the n-th Read file reply since the mark up to the next EndCmd.
    Bytes dataReadForFile(int n) const;
    int countSinceMark(const std::string& brief) const;

    testsupport::TempDir pc;
    testsupport::TempDir seedFolder;

    // Clears the port's logs and sets the mark.
    void resetLogs();

private:
    std::size_t mark_ = 0;
};

}  // namespace transfertest

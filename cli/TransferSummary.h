// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The closing summary of put, get and convert: what was done, and each file that was not,
// with its cause. Files that share a cause are summed up under it, once, with their count
// and the first few names, in the order their first file came: "3 copied, 747 skipped:
// a.mp3 exists on the player; 745 files do not fit: the player holds 255 files at most:
// b.mp3, c.mp3, d.mp3 and 742 more; e.wma bit rate 48 kbit/s not supported (the player
// takes 64 to 192)".

#include "cli/Cause.h"

#include <string>
#include <utility>
#include <vector>

namespace cli {

class TransferSummary {
public:
    // `doneWord` names what was done with a file ("converted" for convert).
    explicit TransferSummary(std::string doneWord = "copied") : doneWord_(std::move(doneWord)) {}

    void copied(const std::string& name) { entries_.push_back({name, Kind::Copied, ""}); }
    // Refused before anything was sent.
    void skipped(const std::string& name, Cause why) { entries_.push_back({name, Kind::Skipped, std::move(why)}); }
    // Tried and failed.
    void failed(const std::string& name, Cause why) { entries_.push_back({name, Kind::Failed, std::move(why)}); }
    // Never tried: the command stopped before it (a cancel, a player that stopped answering).
    void notCopied(const std::string& name, Cause why) { entries_.push_back({name, Kind::NotCopied, std::move(why)}); }

    bool everyFileCopied() const;
    std::string text() const;

private:
    enum class Kind { Copied, Skipped, Failed, NotCopied };
    struct Entry {
        std::string name;
        Kind kind;
        Cause why;
    };
    std::string kindText(Kind kind) const;

    std::string doneWord_;
    std::vector<Entry> entries_;
};

}  // namespace cli

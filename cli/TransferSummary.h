// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The closing summary of put, get and convert: what was copied, and each file that was not, with
// its reason: "3 copied, 2 skipped: a.mp3 exists on the player; b.wma bit rate 48 kbit/s
// not supported".

#include <string>
#include <utility>
#include <vector>

namespace cli {

class TransferSummary {
public:
    // `doneWord` names what was done with a file ("converted" for convert).
    explicit TransferSummary(std::string doneWord = "copied") : doneWord_(std::move(doneWord)) {}

    void copied(const std::string& name) { entries_.push_back({name, Kind::Copied, {}}); }
    // Refused before anything was sent.
    void skipped(const std::string& name, const std::string& why) { entries_.push_back({name, Kind::Skipped, why}); }
    // Tried and failed.
    void failed(const std::string& name, const std::string& why) { entries_.push_back({name, Kind::Failed, why}); }
    // Never tried: the command stopped before it (a cancel, a player that stopped answering).
    void notCopied(const std::string& name, const std::string& why) {
        entries_.push_back({name, Kind::NotCopied, why});
    }

    bool everyFileCopied() const;
    std::string text() const;

private:
    enum class Kind { Copied, Skipped, Failed, NotCopied };
    struct Entry {
        std::string name;
        Kind kind;
        std::string why;
    };
    std::string doneWord_;
    std::vector<Entry> entries_;
};

}  // namespace cli

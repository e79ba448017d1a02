// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TransferSummary.h"

#include <algorithm>

namespace cli {

// Also true when nothing was recorded.
bool TransferSummary::everyFileCopied() const {
    return std::all_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.kind == Kind::Copied; });
}

std::string TransferSummary::text() const {
    struct Group {
        Kind kind;
        const char* word;
    };
    // The groups below keep a pointer into this string, so it must outlive them unchanged.
    const std::string notDone = "not " + doneWord_;
    const Group groups[] = {{Kind::Skipped, "skipped"}, {Kind::Failed, "failed"}, {Kind::NotCopied, notDone.c_str()}};
    const auto copiedCount =
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.kind == Kind::Copied; });
    // The copied count is given even when it is 0; the other groups appear only when they have
    // entries, in the fixed order above. One copied file and a failed b.mp3 with the reason "timed
    // out" give "1 copied, 1 failed: b.mp3 timed out".
    std::string text = std::to_string(copiedCount) + " " + doneWord_;
    for (const Group& group : groups) {
        std::string reasons;
        int count = 0;
        for (const Entry& e : entries_) {
            if (e.kind != group.kind)
                continue;
            ++count;
            reasons += (reasons.empty() ? "" : "; ") + e.name + " " + e.why;
        }
        if (count > 0)
            text += ", " + std::to_string(count) + " " + group.word + ": " + reasons;
    }
    return text;
}

}  // namespace cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TransferSummary.h"

#include "cli/PluralCause.h"
#include "transfers/NameList.h"

#include <algorithm>
#include <optional>

namespace cli {

namespace {

// A cause such as "(cancelled)" is a remark in parentheses already.
std::string withoutParentheses(const std::string& text) {
    // The size test comes first because front() and back() must not be called on an empty string.
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
        return text.substr(1, text.size() - 2);
    return text;
}

// "N files do not fit: ..." for a cause with a plural form, else "N files (the player
// refused it)".
std::string groupHeading(std::size_t count, const std::string& cause) {
    const std::string files = std::to_string(count) + " files";
    // A cause without a plural form falls through to the parenthesised heading, where
    // "(cancelled)" loses its own pair first: "2 files (cancelled)", not "2 files ((cancelled))".
    if (const std::optional<std::string> plural = pluralCause(cause))
        return files + " " + *plural;
    return files + " (" + withoutParentheses(cause) + ")";
}

}  // namespace

bool TransferSummary::everyFileCopied() const {
    // With nothing recorded this is true, as all_of holds for an empty range; one skipped, failed
    // or untried file makes it false.
    return std::all_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.kind == Kind::Copied; });
}

// Works in two passes: entries of the kind are gathered by their cause's group text, then each
// group is written out. text() calls it only for kinds that have entries.
std::string TransferSummary::kindText(Kind kind) const {
    // The files of one cause, in the order their first file came.
    struct Group {
        // The pointers reach into entries_, which this const method leaves unchanged, so they stay
        // valid until it returns.
        const Cause* cause;
        std::vector<const Entry*> entries;
    };
    std::vector<Group> groups;
    for (const Entry& e : entries_) {
        if (e.kind != kind)
            continue;
        // A linear search over a vector keeps the groups in first-come order; a map keyed by the
        // text would sort them.
        const auto same = std::find_if(groups.begin(), groups.end(),
                                       [&](const Group& g) { return g.cause->groupText() == e.why.groupText(); });
        if (same == groups.end())
            groups.push_back({&e.why, {&e}});
        else
            same->entries.push_back(&e);
    }
    std::string text;
    for (const Group& group : groups) {
        text += text.empty() ? "" : "; ";
        const Entry& first = *group.entries.front();
        // A file alone under its cause gets the full text with its own details, without a count or
        // heading.
        if (group.entries.size() == 1) {
            text += first.name + " " + first.why.text;
            continue;
        }
        std::vector<std::string> names;
        // The group's first entry decides the layout for all of them, so causes with the same
        // group text must agree on detailShared.
        if (first.why.detailShared) {
            // Each shared detail once, with the files that share it: "02.mp3 (b/02.mp3 and c/02.mp3)".
            std::vector<std::pair<std::string, std::vector<std::string>>> byDetail;
            for (const Entry* e : group.entries) {
                auto it = std::find_if(byDetail.begin(), byDetail.end(),
                                       [e](const auto& d) { return d.first == e->why.detail; });
                if (it == byDetail.end())
                    byDetail.push_back({e->why.detail, {e->name}});
                else
                    it->second.push_back(e->name);
            }
            for (const auto& [detail, sharing] : byDetail)
                names.push_back(detail + " (" + transfers::nameList(sharing) + ")");
        } else {
            for (const Entry* e : group.entries)
                names.push_back(e->why.detail.empty() ? e->name : e->name + " (" + e->why.detail + ")");
        }
        text += groupHeading(group.entries.size(), first.why.groupText()) + ": " + transfers::nameList(names);
    }
    return text;
}

std::string TransferSummary::text() const {
    const std::string notDone = "not " + doneWord_;
    // The order here is the order in the summary. The last word follows doneWord_, giving "not
    // converted" for "converted".
    const std::pair<Kind, const std::string> kinds[] = {
        {Kind::Skipped, "skipped"}, {Kind::Failed, "failed"}, {Kind::NotCopied, notDone}};
    const auto countOf = [this](Kind kind) {
        return std::count_if(entries_.begin(), entries_.end(), [kind](const Entry& e) { return e.kind == kind; });
    };
    // This count is written even when it is zero, as in "0 copied, 2 failed: ..."; the other kinds
    // appear only when they have files.
    std::string text = std::to_string(countOf(Kind::Copied)) + " " + doneWord_;
    for (const auto& [kind, word] : kinds)
        if (const auto count = countOf(kind); count > 0)
            text += ", " + std::to_string(count) + " " + word + ": " + kindText(kind);
    return text;
}

}  // namespace cli

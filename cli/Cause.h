// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a file was not done, as the closing summary of put, get and convert words it.

#include <string>
#include <utility>

namespace cli {

// `text` follows the file's name when it is the only file with the cause ("a.mp3 exists on
// the player"). A cause that holds the file's own figures or names also has a `group`, the
// fixed part files are summed up under, and a `detail`, what is shown beside each name
// listed there.
struct Cause {
    Cause() = default;
    // Not explicit: a cause without figures is written as its text.
    Cause(const char* fixedText) : text(fixedText) {}
    Cause(std::string fixedText) : text(std::move(fixedText)) {}
    Cause(std::string oneFile, std::string fixedPart, std::string figures = {})
        : text(std::move(oneFile)), group(std::move(fixedPart)), detail(std::move(figures)) {}
    // A cause whose detail is what several files share (the player name they clash on):
    // the summary says each detail once, with the names that share it.
    static Cause sharedBy(std::string oneFile, std::string fixedPart, std::string shared) {
        Cause cause(std::move(oneFile), std::move(fixedPart), std::move(shared));
        cause.detailShared = true;
        return cause;
    }

    bool empty() const { return text.empty(); }
    // What the files are summed up under.
    const std::string& groupText() const { return group.empty() ? text : group; }

    std::string text;
    std::string group;  // empty: the files are summed up under `text`
    std::string detail;
    bool detailShared = false;
};

}  // namespace cli

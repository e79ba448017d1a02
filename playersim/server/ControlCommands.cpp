// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/server/ControlCommands.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace playersim {

namespace {

// The whole text must be a decimal number of at most 32 bits: 12x, -1, an empty text and
// 4294967296 all give nullopt.
std::optional<std::uint32_t> number(const std::string& text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p != end)
        return std::nullopt;
    return value;
}

}  // namespace

// Splits the line at white space, which also drops a trailing carriage return or newline, and acts
// on the first word. The answer starts with ok when the command was carried out and with error:
// when it was not.
std::string runControlCommand(Player& player, std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    if (words.empty())
        return "error: empty command";
    const std::string& verb = words[0];
    // Each verb is matched together with its number of arguments, so pull now does not pull the
    // cable but falls through to the unknown command answer.
    const std::size_t args = words.size() - 1;

    if (verb == "status" && args == 0)
        return "ok " + player.status();
    if (verb == "pull" && args == 0) {
        player.pullCable();
        return "ok cable pulled";
    }
    if (verb == "plug" && args == 0) {
        player.plugCable();
        return "ok cable plugged in";
    }
    if (verb == "eject" && args == 0) {
        player.ejectCard();
        return "ok card out";
    }
    if (verb == "insert" && args == 0) {
        // Unlike the other cable and card verbs, inserting can fail, and the player's reason is
        // passed on.
        std::string error;
        if (!player.insertCard(&error))
            return "error: " + error;
        return "ok card inserted";
    }
    if (verb == "stall" && args == 0) {
        player.stallNextRequest();
        return "ok the next request stalls";
    }
    if (verb == "fail-nth" && args == 1) {
        const auto n = number(words[1]);
        // Counting starts at 1, the very next request, so zero names none.
        if (!n || *n == 0)
            return "error: fail-nth wants a request number from 1";
        player.failNthRequest(*n);
        return "ok request " + words[1] + " from now fails";
    }
    if (verb == "corrupt" && (args == 1 || args == 2)) {
        const auto kind = corruptionFromName(words[1]);
        if (!kind)
            return "error: corrupt wants wrong-v, cluster-exponent, read-n, many-records or short-data";
        // A missing value stays nullopt and leaves the choice to the session's own defaults, such
        // as 300 announced records for ManyRecords or 2048 for ShortData.
        Corruption c{*kind, std::nullopt};
        if (args == 2) {
            c.value = number(words[2]);
            // A second word that is no number is refused before the player is told anything,
            // rather than taken as no value.
            if (!c.value)
                return "error: not a number: " + words[2];
        }
        player.corruptNextReply(c);
        return "ok the next fitting reply is damaged: " + describe(c);
    }
    // Reached by unknown verbs and by known ones with the wrong number of arguments; the line is
    // quoted as it came.
    return "error: unknown command '" + std::string(line) +
           "' (pull, plug, eject, insert, stall, fail-nth N, corrupt KIND [VALUE], status)";
}

}  // namespace playersim

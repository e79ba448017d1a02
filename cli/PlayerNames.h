// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding the player's files by the names a user types: the name the list shows, the same
// name with ASCII letters in another case (as the player's FAT compares names), or the
// 8.3 short name without its padding ("ABC.MP3" for the stored "ABC     .MP3").

#include "cli/CliSession.h"

#include <optional>
#include <string>
#include <vector>

namespace cli {

// The short-name text of the table ("ABC     .MP3") as a user writes it ("ABC.MP3").
std::string compactShortName(const std::string& shortNameText);

// The row of the player file list that `name` names, or empty. An exact match wins over
// one that ignores case, which wins over a short name.
std::optional<int> findPlayerRow(CliSession& session, const std::string& name);

struct NamedRows {
    std::vector<int> rows;             // in the order the names were given, each once
    std::vector<std::string> missing;  // names no row answers to
};

NamedRows findPlayerRows(CliSession& session, const std::vector<std::string>& names);

}  // namespace cli

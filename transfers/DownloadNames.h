// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a PC file's name meets the player: the name it is sent under, and whether a row of
// the player file list already names it.

#include <string>

namespace transfers {

// A name ending in "g726" (lower case exactly) is sent ending in "726".
std::string playerNameFor(const std::string& pcName);

// Whether a player list row (its display name) names the PC file. For names whose last
// four characters, upper-cased, are "G726" the row must equal the upper-cased PC name with
// every "G726" made "726"; other names compare upper-cased on both sides.
bool rowNamesFile(const std::string& rowName, const std::string& pcName);

}  // namespace transfers

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What put can tell about a file before anything is sent: names the player's FAT cannot
// store, and the checks the download would refuse the file for, each with a reason that a
// user can act on.

#include "cli/Cause.h"

#include <string>

namespace cli {

// Why the player cannot take a file named `playerName` (the name it is sent under); empty
// when it can: not UTF-8, longer than a directory record carries (247 UTF-16 units), or
// holding a character FAT long names cannot hold (control characters, " * : < > ? \ |).
Cause nameRefusal(const std::string& playerName);

}  // namespace cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The control interface of a running player: one text line per command, answered with
// one line that starts with "ok" or "error".
//
//   pull | plug | eject | insert | stall | fail-nth N | corrupt KIND [VALUE] | status
//
// KIND is one of wrong-v, cluster-exponent, read-n, many-records, short-data.

#include "playersim/firmware/Player.h"

#include <string>
#include <string_view>

namespace playersim {

std::string runControlCommand(Player& player, std::string_view line);

}  // namespace playersim

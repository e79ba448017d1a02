// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-16 long names as UTF-8 text, for the player's log.

#include <cstdint>
#include <string>
#include <vector>

namespace playersim {

std::string utf16ToUtf8(const std::vector<std::uint16_t>& units);

// The 11 stored short-name bytes as "NAME    .EXT".
std::string shortNameText(const std::uint8_t* name11);

}  // namespace playersim

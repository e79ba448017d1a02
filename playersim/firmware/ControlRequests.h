// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's five control requests and the input each carries.

#include <cstdint>

namespace playersim {

constexpr std::uint32_t StartCmd = 0x80002000;
constexpr std::uint32_t EndCmd = 0x80002004;
constexpr std::uint32_t ExtCmd = 0x80002008;
constexpr std::uint32_t InCmd = 0x8000200C;
constexpr std::uint32_t OutCmd = 0x80002010;

// StartCmd, EndCmd and ExtCmd carry 8 input bytes; InCmd and OutCmd none.
constexpr std::uint32_t ControlInputLength(std::uint32_t code) { return code == InCmd || code == OutCmd ? 0 : 8; }

}  // namespace playersim

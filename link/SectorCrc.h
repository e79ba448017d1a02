// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The CRC the player checks on every card sector: CRC-16 with polynomial 0x1021, initial
// value 0, most significant bit first, no final inversion (CRC-16/XMODEM).

#include <cstddef>
#include <cstdint>

namespace playerlink {

std::uint16_t usMMCGetCRC16id(const std::uint8_t* data, std::size_t length = 512);

}  // namespace playerlink

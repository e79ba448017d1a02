#pragma once
// CRC of one card sector as the card data phase carries it: polynomial 0x1021, initial
// value 0, most significant bit first, no final inversion (CRC-16/XMODEM).

#include <cstddef>
#include <cstdint>

namespace playersim {

std::uint16_t crc16Xmodem(const std::uint8_t* data, std::size_t length);

}  // namespace playersim

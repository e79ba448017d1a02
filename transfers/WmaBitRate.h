// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bit rate of a WMA file, read from the codec description that follows the codec list
// object: "NNN kbps" gives NNN, a "VBR" description counts as 128, nothing found gives 0.

#include "transfers/PcFile.h"

#include <cstdint>
#include <span>

namespace transfers {

int bitRateWMA(std::span<const std::uint8_t> file);

// Reads the whole open file; does not close it.
int GetBitRateWMA(const PcFile& file);

}  // namespace transfers

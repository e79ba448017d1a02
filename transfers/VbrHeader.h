// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The VBR-header test of MP3 files: a Xing header 36 bytes after the first MPEG-1
// Layer III frame header of the first 10000 bytes. Its answer travels in the Write file
// command.

#include "transfers/PcFile.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace transfers {

constexpr std::size_t VbrProbeSize = 10000;

// `head` is what a read of the first 10000 bytes gave; fewer bytes answer no.
bool hasVbrHeader(std::span<const std::uint8_t> head);

bool fileHasVbrHeader(const PcFile& file);

}  // namespace transfers

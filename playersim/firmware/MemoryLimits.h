// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memories the player can offer the program. The program moves whole clusters in
// 4096-byte blocks and reads a cluster size as 2^k x 512 with k from 3 to 7, so a
// cluster is 4 KiB to 64 KiB; and it reads a memory's total and free bytes as 32-bit
// numbers, so an image holds at most 0xFFFFFFFF bytes. The FAT layer itself makes and
// opens volumes beyond these; the player refuses them, for new images and existing ones.

#include <cstdint>
#include <optional>
#include <string>

namespace playersim {

inline constexpr std::uint32_t MinClusterBytes = 4096;
inline constexpr std::uint32_t MaxClusterBytes = 65536;
inline constexpr std::uint64_t MaxImageBytes = 0xFFFFFFFFu;

// Why a cluster of `bytes` is not one the player offers; nullopt when it is. The text
// says what is allowed, not the value refused.
std::optional<std::string> clusterSizeProblem(std::uint64_t bytes);
// The same for a memory image of `bytes`.
std::optional<std::string> imageSizeProblem(std::uint64_t bytes);

}  // namespace playersim

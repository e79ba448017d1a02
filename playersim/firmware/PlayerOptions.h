// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memories of the simulated player and how big they are made when their image
// files do not exist yet. Existing images are used as they are.

#include <cstdint>
#include <string_view>

namespace playersim {

enum class Memory { Internal, Card };

// The memory letter of the command packets: 'M' internal, 'S' card.
constexpr char memoryLetter(Memory m) { return m == Memory::Internal ? 'M' : 'S'; }
constexpr std::string_view memoryName(Memory m) { return m == Memory::Internal ? "internal" : "card"; }

struct MemoryOptions {
    std::uint64_t sizeBytes = 0;     // image size, at most MaxImageBytes (MemoryLimits.h)
    std::uint32_t clusterBytes = 0;  // power of two, 4096 .. 65536 (MemoryLimits.h)
};

struct PlayerOptions {
    MemoryOptions internal{128u * 1024u * 1024u, 16u * 1024u};
    MemoryOptions card{64u * 1024u * 1024u, 32u * 1024u};
    bool cardInserted = true;  // the card is in the slot when the player starts
};

}  // namespace playersim

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "link/PlayerLink.h"

namespace playerlink {

// What B_Invoke returns when the player could not be identified.
constexpr unsigned char IdentifyFailed = 0xFF;

// Identifies the player: the memory presence byte of its Identify reply (bit 0 internal
// memory, bit 1 card), or IdentifyFailed on any failure. Never shows a message; a failure
// arms the poll. The device is always closed when it returns.
[[nodiscard]] unsigned char B_Invoke(PlayerLink& link);

// The memory presence byte of a 64-byte Identify reply (byte 4).
unsigned char memoryPresenceOf(const unsigned char* reply);

}  // namespace playerlink

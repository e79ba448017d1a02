// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which memory of the player the user works on: f_internal 1 = the internal memory, 0 =
// the external card. The hub's link keeps it (PlayerLink::f_internal): the packet builders
// are given it, and the bulk time-outs read it at the moment a request is made; it is
// changed only by the memory selection.

namespace playerlink {

constexpr int InternalMemorySelected = 1;
constexpr int CardSelected = 0;

// The memory letter of commands that act on one memory.
constexpr unsigned char memoryLetter(int f_internal) { return f_internal == InternalMemorySelected ? 'M' : 'S'; }

}  // namespace playerlink

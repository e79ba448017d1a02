// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The messages the bus tests' peer program (bus_test_peer) understands, and what it
// answers. The peer counts every message it handles, this one included, and writes
// "handled <id> <lParam>" to its log file as the last step of each handler.

#include "ipc/MessageBus.h"

#include <cstdint>

namespace bustest {

// Answers the number of messages handled so far.
constexpr std::uint32_t Count = ipc::WmUser + 100;
// Blocks in its handler for lParam milliseconds (a frozen window), then answers lParam.
constexpr std::uint32_t Sleep = ipc::WmUser + 101;
// Before answering, sends Item 1 .. lParam to the sender's title, each waiting for its
// result; answers the sum of the results, or -1 when one of the sends failed.
constexpr std::uint32_t CallBack = ipc::WmUser + 102;
constexpr std::uint32_t Item = ipc::WmUser + 103;
// Answers 0 at once; then sends Item 1 .. lParam to the sender's title and finally Done
// with the number of those sends that were handled.
constexpr std::uint32_t Burst = ipc::WmUser + 104;
constexpr std::uint32_t Done = ipc::WmUser + 105;
// Ends the peer's process inside the handler, before any answer.
constexpr std::uint32_t Die = ipc::WmUser + 106;
// WM_COPYDATA: sends the same message, record included, back to the sender's title and
// answers the record's size when that was handled, else -1.

// The time-out of the peer's own sends.
constexpr int PeerSendTimeoutMs = 10000;

// What the peer prints on standard output once it listens, or when it could not register.
constexpr char ReadyLine[] = "ready";
constexpr char NotRegisteredLine[] = "not registered";

}  // namespace bustest

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five control requests of the player's device: device type 0x8000, functions 0x800
// to 0x804, buffered transfer, any access (the CTL_CODE layout).

#include <cstdint>

namespace playerlink {

constexpr std::uint32_t ctlCode(std::uint32_t deviceType, std::uint32_t function, std::uint32_t method,
                                std::uint32_t access) {
    return (deviceType << 16) | (access << 14) | (function << 2) | method;
}

constexpr std::uint32_t DeviceTypeVexlink = 0x8000;
constexpr std::uint32_t MethodBuffered = 0;
constexpr std::uint32_t FileAnyAccess = 0;

constexpr std::uint32_t IoctlStartCmd = ctlCode(DeviceTypeVexlink, 0x800, MethodBuffered, FileAnyAccess);
constexpr std::uint32_t IoctlEndCmd = ctlCode(DeviceTypeVexlink, 0x801, MethodBuffered, FileAnyAccess);
constexpr std::uint32_t IoctlExtCmd = ctlCode(DeviceTypeVexlink, 0x802, MethodBuffered, FileAnyAccess);
constexpr std::uint32_t IoctlInCmd = ctlCode(DeviceTypeVexlink, 0x803, MethodBuffered, FileAnyAccess);
constexpr std::uint32_t IoctlOutCmd = ctlCode(DeviceTypeVexlink, 0x804, MethodBuffered, FileAnyAccess);

static_assert(IoctlStartCmd == 0x80002000u && IoctlEndCmd == 0x80002004u && IoctlExtCmd == 0x80002008u &&
              IoctlInCmd == 0x8000200Cu && IoctlOutCmd == 0x80002010u);

// Time-outs of the primitives, in milliseconds.
constexpr std::uint32_t ControlTimeoutMs = 10000;
constexpr std::uint32_t InternalBulkTimeoutMs = 5000;
constexpr std::uint32_t ExternalWriteTimeoutMs = 20000;
constexpr std::uint32_t ExternalReadTimeoutMs = 30000;

}  // namespace playerlink

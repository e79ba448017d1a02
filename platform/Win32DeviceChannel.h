// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows back end of the device channel: the player's kernel driver opened as
// "\\.\Vexlink0" with overlapped I/O, so that every request can be given a time-out and
// cancelled. Compiled only for Windows.

#ifdef _WIN32

#include "platform/DeviceChannel.h"

#include <windows.h>

namespace platform {

class Win32DeviceChannel final : public DeviceChannel {
public:
    std::unique_ptr<DeviceHandle> open() override;
};

class Win32DeviceHandle final : public DeviceHandle {
public:
    explicit Win32DeviceHandle(HANDLE device) : device_(device) {}
    ~Win32DeviceHandle() override;
    Win32DeviceHandle(const Win32DeviceHandle&) = delete;
    Win32DeviceHandle& operator=(const Win32DeviceHandle&) = delete;

    bool control(std::uint32_t code, const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                 std::uint32_t outLength, std::uint32_t timeoutMs) override;
    bool write(const std::uint8_t* data, std::uint32_t length, std::uint32_t timeoutMs) override;
    bool read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs, std::uint32_t* transferred) override;
    LinkFailure lastFailure() const override { return lastFailure_; }

private:
    template <typename Issue>
    bool request(Issue issue, DWORD timeoutMs, DWORD* transferred);

    HANDLE device_;
    LinkFailure lastFailure_ = LinkFailure::None;
};

}  // namespace platform

#endif

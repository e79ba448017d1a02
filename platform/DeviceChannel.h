// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The device channel: what stands in for the player's kernel driver. One open
// DeviceHandle is one open device handle; every request blocks until it completes or
// its time-out expires, and a request that timed out is given up before the call
// returns, so no request is ever left outstanding on the handle. Beside its result, the
// handle keeps why its last request failed.

#include "platform/LinkFailure.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class DeviceHandle {
public:
    virtual ~DeviceHandle() = default;  // closing the handle

    // Control request `code` with `inLength` input bytes (in may be null when 0) and a
    // one-byte output. Returns true when the device completed it in time.
    virtual bool control(std::uint32_t code, const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                         std::uint32_t outLength, std::uint32_t timeoutMs) = 0;

    // Bulk write of `length` bytes.
    virtual bool write(const std::uint8_t* data, std::uint32_t length, std::uint32_t timeoutMs) = 0;

    // Bulk read of up to `length` bytes into `buffer`. A short read succeeds and leaves the
    // rest of the buffer untouched; `transferred` (when given) receives the count.
    virtual bool read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs,
                      std::uint32_t* transferred = nullptr) = 0;

    // Why the last request failed: None when it succeeded (or none was made yet), never
    // None after a request that returned false.
    virtual LinkFailure lastFailure() const = 0;
};

class DeviceChannel {
public:
    virtual ~DeviceChannel() = default;
    // Opens a new handle of the device; null when the device is absent.
    virtual std::unique_ptr<DeviceHandle> open() = 0;
};

}  // namespace platform

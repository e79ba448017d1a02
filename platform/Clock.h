// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tick count and sleeps. The link and the operations wait through this so that tests
// can run them on a virtual clock (a 22000 ms wait is asserted, not waited).

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t tickCount() = 0;     // milliseconds, wraps like GetTickCount
    virtual void sleep(std::uint32_t ms) = 0;  // blocks without pumping
};

// The real clock: a monotonic millisecond counter and a real sleep.
class SystemClock final : public Clock {
public:
    std::uint32_t tickCount() override;
    void sleep(std::uint32_t ms) override;
    static SystemClock& instance();
};

// A clock that only moves when told to: sleep advances it at once.
class VirtualClock final : public Clock {
public:
    std::uint32_t tickCount() override { return now_; }
    void sleep(std::uint32_t ms) override { now_ += ms; }
    void advance(std::uint32_t ms) { now_ += ms; }

private:
    std::uint32_t now_ = 1000;
};

}  // namespace platform

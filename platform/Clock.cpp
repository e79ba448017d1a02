// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace platform {

// Supplies real time from the steady clock, so changing the system's date does not disturb a
// measured wait.
std::uint32_t SystemClock::tickCount() {
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the count starts again from 0 after about 49.7 days.
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::sleep(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

SystemClock& SystemClock::instance() {
    static SystemClock clock;
    return clock;
}

}  // namespace platform

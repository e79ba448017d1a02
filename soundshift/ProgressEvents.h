// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Raises ConvertBlock on the converting thread: whenever the percentage changes, and with
// the same percentage again once ProgressInterval has passed without an event, so that a
// window pumping its messages in the handler stays live however slowly the percentage moves.

#include <chrono>
#include <cstdint>
#include <functional>

namespace soundshift {

class ProgressEvents {
public:
    static constexpr std::chrono::milliseconds ProgressInterval{50};

    ProgressEvents(const std::function<void(int)>& handler, std::uint64_t total) : handler_(handler), total_(total) {}

    // `done` of the total; raises the event when it is due.
    void report(std::uint64_t done);
    // Raises the event for the whole (100).
    void complete() { raise(FullPercent); }
    // How long until the interval runs out (zero when it has).
    std::chrono::steady_clock::duration untilDue() const;

private:
    static constexpr int FullPercent = 100;
    void raise(int percent);

    const std::function<void(int)>& handler_;
    std::uint64_t total_;
    int last_ = -1;
    std::chrono::steady_clock::time_point lastTime_{};
};

}  // namespace soundshift

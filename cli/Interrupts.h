// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ctrl-C, SIGTERM and SIGHUP while a command works on the player. During a transfer they
// ask it to cancel, as the progress dialog's Cancel button does, and say "cancelling..." at
// once; the command then ends with 128 + the signal. During a format or a delete, which the
// player must be left to finish, they say so and the command runs to its end.
//
// One guard at a time; it puts the earlier handlers back when it goes.

#include <csignal>
#include <string>

namespace cli {

enum class InterruptMode { Cancel, Finish };

class InterruptGuard {
public:
    // `finishText` is what Finish mode says on each signal.
    InterruptGuard(InterruptMode mode, std::string finishText = {});
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    // The first signal caught while a guard stood, or 0.
    static int caughtSignal();
    // A signal asked a transfer to cancel.
    static bool cancelRequested();

private:
    std::string finishText_;
    struct sigaction previous_[3]{};
};

}  // namespace cli

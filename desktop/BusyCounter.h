// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts the work under way that talks to the player or waits for it (a command, a memory
// choice, a refresh, a listing). While any runs, the window refuses to close and the link
// poll's ticks do nothing. A Scope counts for as long as it lives.

class BusyCounter {
public:
    class Scope {
    public:
        explicit Scope(BusyCounter& counter) : counter_(counter) { ++counter_.count_; }
        ~Scope() { --counter_.count_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BusyCounter& counter_;
    };

    bool busy() const { return count_ > 0; }

private:
    int count_ = 0;
};

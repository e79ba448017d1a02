// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a clean-up when the scope it stands in is left, whichever way: for the steps that
// must follow every early return (closing a device, putting handlers back). release()
// drops the clean-up when the scope's work was handed on.

#include <utility>

namespace platform {

template <typename CleanUp>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(CleanUp cleanUp) : cleanUp_(std::move(cleanUp)) {}
    ~ScopeExit() {
        if (armed_)
            cleanUp_();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    void release() { armed_ = false; }

private:
    CleanUp cleanUp_;
    bool armed_ = true;
};

}  // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the player makes of one request on a handle.

#include <cstdint>
#include <vector>

namespace playersim {

enum class RequestStatus {
    Done,     // completed; `data` is the control output byte or the bytes read
    Failed,   // refused or failed: the request reports a non-zero status
    Stalled,  // never answered: the caller's time-out runs out
    Gone,     // the handle is gone (the cable pulled, or a handle from before a pull)
};

struct RequestResult {
    RequestStatus status = RequestStatus::Done;
    std::vector<std::uint8_t> data;

    static RequestResult done(std::vector<std::uint8_t> bytes = {}) { return {RequestStatus::Done, std::move(bytes)}; }
    static RequestResult failed() { return {RequestStatus::Failed, {}}; }
    static RequestResult stalled() { return {RequestStatus::Stalled, {}}; }
    static RequestResult gone() { return {RequestStatus::Gone, {}}; }
    bool ok() const { return status == RequestStatus::Done; }
};

}  // namespace playersim

// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/firmware/InProcessChannel.h"

#include <algorithm>
#include <cstring>

namespace playersim {

namespace {

// Carries one handle's requests to the player by direct calls and turns each result into the
// success flag and failure cause a caller of a device handle expects. Control, write and read each
// make one player call under the same session id, then pass the result through settle, which plays
// out a stall and records the cause. Data is copied out only after settle succeeds. Destroying the
// handle closes its session.
class InProcessHandle final : public platform::DeviceHandle {
public:
    InProcessHandle(Player& player, platform::Clock& clock, Player::SessionId id)
        : player_(player), clock_(clock), id_(id) {}
    ~InProcessHandle() override { player_.close(id_); }

    bool control(std::uint32_t code, const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                 std::uint32_t outLength, std::uint32_t timeoutMs) override {
        RequestResult r = player_.control(id_, code, in, inLength);
        if (!settle(r, timeoutMs))
            return false;
        // Copies the smaller of the two sizes: a reply shorter than outLength leaves the tail of
        // out untouched, and the caller isn't told.
        std::memcpy(out, r.data.data(), std::min<std::size_t>(outLength, r.data.size()));
        return true;
    }

    bool write(const std::uint8_t* data, std::uint32_t length, std::uint32_t timeoutMs) override {
        RequestResult r = player_.write(id_, data, length);
        return settle(r, timeoutMs);
    }

    bool read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs,
              std::uint32_t* transferred) override {
        RequestResult r = player_.read(id_, length);
        if (!settle(r, timeoutMs))
            return false;
        // A short reply still counts as success; with 4096 asked and 2048 delivered, transferred
        // becomes 2048.
        const std::size_t n = std::min<std::size_t>(length, r.data.size());
        std::memcpy(buffer, r.data.data(), n);
        if (transferred)
            *transferred = static_cast<std::uint32_t>(n);
        return true;
    }

    platform::LinkFailure lastFailure() const override { return lastFailure_; }

private:
    bool settle(const RequestResult& r, std::uint32_t timeoutMs) {
        if (r.status == RequestStatus::Stalled)
            clock_.sleep(timeoutMs);  // the wait that runs out before the request is given up
        // Set on success too, so an earlier failure doesn't linger past the next completed
        // request.
        lastFailure_ = failureOf(r.status);
        return r.ok();
    }

    static platform::LinkFailure failureOf(RequestStatus status) {
        switch (status) {
        case RequestStatus::Done: return platform::LinkFailure::None;
        case RequestStatus::Failed: return platform::LinkFailure::Refused;
        case RequestStatus::Stalled: return platform::LinkFailure::TimedOut;
        case RequestStatus::Gone: return platform::LinkFailure::DeviceGone;
        }
        // Reached only by a value outside the enumerators; the switch covers every named one.
        return platform::LinkFailure::Refused;
    }

    Player& player_;
    platform::Clock& clock_;
    Player::SessionId id_;
    platform::LinkFailure lastFailure_ = platform::LinkFailure::None;
};

}  // namespace

std::unique_ptr<platform::DeviceHandle> InProcessChannel::open() {
    const auto id = player_.open();
    if (!id)
        return nullptr;
    return std::make_unique<InProcessHandle>(player_, clock_, *id);
}

}  // namespace playersim

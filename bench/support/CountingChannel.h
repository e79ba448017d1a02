// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A device channel that passes everything on and counts the requests made on the handles
// it opened: the number of round trips an operation needs, for its ceiling.

#include "platform/DeviceChannel.h"

#include <memory>

namespace bench {

// Each handle from open() wraps one from the inner channel and adds to a single total kept here,
// so three writes on one handle and two reads on another make requests() return 5.
class CountingChannel final : public platform::DeviceChannel {
public:
    explicit CountingChannel(platform::DeviceChannel& inner) : inner_(inner) {}

    std::unique_ptr<platform::DeviceHandle> open() override {
        auto handle = inner_.open();
        // A failed open stays null for the caller and adds nothing to the count.
        return handle ? std::make_unique<Handle>(std::move(handle), requests_) : nullptr;
    }
    long requests() const { return requests_; }
    // Handles already open keep counting from zero, since they share this total by reference.
    void resetCount() { requests_ = 0; }

private:
    class Handle final : public platform::DeviceHandle {
    public:
        Handle(std::unique_ptr<platform::DeviceHandle> inner, long& count) : inner_(std::move(inner)), count_(count) {}
        bool control(std::uint32_t code, const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                     std::uint32_t outLength, std::uint32_t timeoutMs) override {
            // Counted before forwarding, so a request that fails or times out is included too.
            ++count_;
            return inner_->control(code, in, inLength, out, outLength, timeoutMs);
        }
        bool write(const std::uint8_t* data, std::uint32_t length, std::uint32_t timeoutMs) override {
            ++count_;
            return inner_->write(data, length, timeoutMs);
        }
        bool read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs,
                  std::uint32_t* transferred) override {
            ++count_;
            return inner_->read(buffer, length, timeoutMs, transferred);
        }
        platform::LinkFailure lastFailure() const override { return inner_->lastFailure(); }

    private:
        std::unique_ptr<platform::DeviceHandle> inner_;
        // Refers to the channel's requests_, so the channel must outlive its handles.
        long& count_;
    };

    // Not owned; must stay alive for as long as open() may be called.
    platform::DeviceChannel& inner_;
    long requests_ = 0;
};

}  // namespace bench

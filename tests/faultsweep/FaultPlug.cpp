// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultPlug.h"

namespace faultsweep {

namespace {

class PluggedHandle final : public platform::DeviceHandle {
public:
    PluggedHandle(std::unique_ptr<platform::DeviceHandle> inner, FaultPlug& plug)
        : inner_(std::move(inner)), plug_(plug) {}

    bool control(std::uint32_t code, const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                 std::uint32_t outLength, std::uint32_t timeoutMs) override {
        plug_.beforeRequest();
        const bool ok = inner_->control(code, in, inLength, out, outLength, timeoutMs);
        plug_.afterRequest();
        return ok;
    }
    bool write(const std::uint8_t* data, std::uint32_t length, std::uint32_t timeoutMs) override {
        plug_.beforeRequest();
        const bool ok = inner_->write(data, length, timeoutMs);
        plug_.afterRequest();
        return ok;
    }
    bool read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs,
              std::uint32_t* transferred) override {
        plug_.beforeRequest();
        const bool ok = inner_->read(buffer, length, timeoutMs, transferred);
        plug_.afterRequest();
        return ok;
    }
    platform::LinkFailure lastFailure() const override { return inner_->lastFailure(); }

private:
    std::unique_ptr<platform::DeviceHandle> inner_;
    FaultPlug& plug_;
};

}  // namespace

const char* faultName(Fault fault) { return fault == Fault::PulledCable ? "pulled cable" : "failed request"; }

std::unique_ptr<platform::DeviceHandle> FaultPlug::open() {
    auto inner = inner_.open();
    if (!inner)
        return nullptr;
    return std::make_unique<PluggedHandle>(std::move(inner), *this);
}

void FaultPlug::arm(unsigned n, Fault fault) {
    // Turns the relative position into an absolute count: with 5 requests seen, n = 1 gives 6,
    // which beforeRequest reaches by its next increment. Zero disarms.
    faultAt_ = n == 0 ? 0 : seen_ + n;
    fault_ = fault;
}

void FaultPlug::plugIn() {
    faultAt_ = 0;
    pullAfterThisRequest_ = false;
    player_.failNthRequest(0);
    player_.plugCable();
}

void FaultPlug::beforeRequest() {
    ++seen_;
    if (faultAt_ == 0 || seen_ != faultAt_)
        return;
    faultAt_ = 0;
    if (fault_ == Fault::FailedRequest) {
        player_.failNthRequest(1);
        return;
    }
    // The cable goes while the request is under way: it is never answered.
    player_.stallNextRequest();
    // The pull waits for afterRequest, because the request must first run into its stall; with the
    // cable already out it would fail at once instead of using up its time-out.
    pullAfterThisRequest_ = true;
}

void FaultPlug::afterRequest() {
    if (!pullAfterThisRequest_)
        return;
    pullAfterThisRequest_ = false;
    player_.pullCable();
}

}  // namespace faultsweep

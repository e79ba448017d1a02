// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RecordingChannel.h"

#include <algorithm>

namespace testsupport {

namespace {

// Forwards each request to the wrapped device and appends an event with its outcome to one log.
// open() asks the inner channel first and, on success, returns a RecordingHandle that owns the
// inner handle but only refers to the channel's event vector. The handle's requests are logged
// after the inner call returns, since result and failure cause are known only then. The channel
// must outlive its handles, because even their destructor writes to the log.
class RecordingHandle final : public platform::DeviceHandle {
public:
    RecordingHandle(std::unique_ptr<platform::DeviceHandle> inner, std::vector<ChannelEvent>& log)
        : inner_(std::move(inner)), log_(log) {}
    // The entry is added before the inner handle goes away, as members are destroyed after this
    // body has run.
    ~RecordingHandle() override { log_.push_back({ChannelEvent::Close, 0, {}, 0, 0, true}); }

    bool control(std::uint32_t code, const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                 std::uint32_t outLength, std::uint32_t timeoutMs) override {
        ChannelEvent e{ChannelEvent::Control, code, {}, inLength, timeoutMs, false};
        // A null input leaves the bytes empty, though the event still keeps the given length.
        if (in)
            e.bytes.assign(in, in + inLength);
        e.ok = inner_->control(code, in, inLength, out, outLength, timeoutMs);
        // Asked right after the request, so that the cause belongs to this request and not to a
        // later one.
        e.failure = inner_->lastFailure();
        log_.push_back(std::move(e));
        // The event has been moved from, so the result is read from the stored entry.
        return log_.back().ok;
    }
    bool write(const std::uint8_t* data, std::uint32_t length, std::uint32_t timeoutMs) override {
        ChannelEvent e{ChannelEvent::Write, 0,    std::vector<std::uint8_t>(data, data + length), length,
                       timeoutMs,           false};
        e.ok = inner_->write(data, length, timeoutMs);
        e.failure = inner_->lastFailure();
        log_.push_back(std::move(e));
        return log_.back().ok;
    }
    bool read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs,
              std::uint32_t* transferred) override {
        // A local count, because the caller may pass null for `transferred` while the log still
        // needs it.
        std::uint32_t got = 0;
        ChannelEvent e{ChannelEvent::Read, 0, {}, length, timeoutMs, false};
        e.ok = inner_->read(buffer, length, timeoutMs, &got);
        // A failed read logs no bytes. The minimum keeps the copy inside the buffer should the
        // reported count exceed the length.
        if (e.ok)
            e.bytes.assign(buffer, buffer + std::min(got, length));
        if (transferred)
            *transferred = got;
        e.failure = inner_->lastFailure();
        log_.push_back(std::move(e));
        return log_.back().ok;
    }
    platform::LinkFailure lastFailure() const override { return inner_->lastFailure(); }

private:
    std::unique_ptr<platform::DeviceHandle> inner_;
    std::vector<ChannelEvent>& log_;
};

}  // namespace

std::string ChannelEvent::brief() const {
    switch (kind) {
    case Open: return "open";
    case Close: return "close";
    // The length is the one asked for: a read of 640 that brings 100 bytes is still "read 640".
    case Write: return "write " + std::to_string(length);
    case Read: return "read " + std::to_string(length);
    case Control:
        switch (code) {
        case 0x80002000u: return "start";
        case 0x80002004u: return "end";
        case 0x80002008u: return "ext";
        case 0x8000200Cu: return "in";
        case 0x80002010u: return "out";
        default: return "control " + std::to_string(code);
        }
    }
    return "?";
}

std::unique_ptr<platform::DeviceHandle> RecordingChannel::open() {
    auto inner = inner_.open();
    // Logged before the null test, so a refused open shows as "open FAILED" while `opens` counts
    // successes only.
    events.push_back({ChannelEvent::Open, 0, {}, 0, 0, inner != nullptr});
    if (!inner)
        return nullptr;
    ++opens;
    return std::make_unique<RecordingHandle>(std::move(inner), events);
}

std::vector<std::string> RecordingChannel::briefs(std::size_t from) const {
    std::vector<std::string> out;
    // The entry at `from` is included, so passing an earlier events.size() gives just what came
    // later; past the end the list is empty.
    for (std::size_t i = from; i < events.size(); ++i)
        out.push_back(events[i].brief() + (events[i].ok ? "" : " FAILED"));
    return out;
}

}  // namespace testsupport

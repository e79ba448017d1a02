// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A DeviceChannel decorator that keeps a log of every request passed to the device
// underneath: opens, closes, control codes with their input, bulk writes with their
// bytes, bulk reads with their size, each with the time-out it was given and its result
// (with the cause the device gave for a failure, which the handle passes on).

#include "platform/DeviceChannel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct ChannelEvent {
    enum Kind { Open, Close, Control, Write, Read } kind;
    std::uint32_t code = 0;           // control code
    std::vector<std::uint8_t> bytes;  // control input or written bytes; bytes read
    std::uint32_t length = 0;         // bytes asked for (read) or written
    std::uint32_t timeoutMs = 0;
    bool ok = false;
    platform::LinkFailure failure = platform::LinkFailure::None;  // why a request failed

    // A short text such as "start", "end", "ext", "in", "out", "write 64", "read 640".
    std::string brief() const;
};

class RecordingChannel final : public platform::DeviceChannel {
public:
    explicit RecordingChannel(platform::DeviceChannel& inner) : inner_(inner) {}
    std::unique_ptr<platform::DeviceHandle> open() override;

    std::vector<ChannelEvent> events;
    int opens = 0;
    // The brief texts of all events, and those after index `from`.
    std::vector<std::string> briefs(std::size_t from = 0) const;
    void clear() { events.clear(); }

private:
    platform::DeviceChannel& inner_;
};

}  // namespace testsupport

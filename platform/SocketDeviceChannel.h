// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Linux back end of the device channel: a Unix stream socket per open handle,
// speaking the frames of platform/LinkWire.h with the simulated player (or any device
// server of the same user).

#include "platform/DeviceChannel.h"
#include "platform/UniqueFd.h"

#include <string>
#include <vector>

namespace platform {

class SocketDeviceChannel final : public DeviceChannel {
public:
    explicit SocketDeviceChannel(std::string path);
    std::unique_ptr<DeviceHandle> open() override;
    const std::string& path() const { return path_; }
    // Why the last open() found no device, in words that name the path ("no socket at
    // PATH", "PATH is not a socket", ...); empty after an open that worked.
    const std::string& lastOpenFailure() const { return lastOpenFailure_; }

private:
    std::unique_ptr<DeviceHandle> failOpen(std::string why);

    std::string path_;
    std::string lastOpenFailure_;
};

class SocketDeviceHandle final : public DeviceHandle {
public:
    explicit SocketDeviceHandle(UniqueFd socket);

    bool control(std::uint32_t code, const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                 std::uint32_t outLength, std::uint32_t timeoutMs) override;
    bool write(const std::uint8_t* data, std::uint32_t length, std::uint32_t timeoutMs) override;
    bool read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs, std::uint32_t* transferred) override;
    LinkFailure lastFailure() const override { return lastFailure_; }

    // True once the stream can no longer be kept in step (peer gone, garbage frame, a
    // request cut off half sent); every later request fails at once.
    bool broken() const { return broken_; }

private:
    struct Reply {
        std::uint8_t status = 0;
        std::vector<std::uint8_t> payload;
    };
    bool failWith(LinkFailure why);   // false, noting why
    bool breakWith(LinkFailure why);  // the same, the stream given up for good
    bool transact(std::uint8_t op, std::uint32_t code, const std::uint8_t* payload, std::uint32_t payloadLength,
                  std::uint32_t lengthField, std::uint32_t timeoutMs, Reply& reply);
    bool sendAll(const std::uint8_t* data, std::size_t length, long long deadlineMs);
    bool receiveReply(std::uint32_t seq, long long deadlineMs, Reply& reply);

    UniqueFd socket_;
    std::uint32_t nextSeq_ = 0;
    bool broken_ = false;
    LinkFailure lastFailure_ = LinkFailure::None;
    std::vector<std::uint8_t> pending_;  // received bytes not yet taken as a frame
};

}  // namespace platform

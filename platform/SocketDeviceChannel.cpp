// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SocketDeviceChannel.h"

#include "platform/LinkWire.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

enum class Wait { Ready, TimedOut, Failed };

// Waits until `fd` is ready for `events` or the deadline passes.
Wait waitReady(int fd, short events, long long deadlineMs) {
    for (;;) {
        long long left = deadlineMs - nowMs();
        if (left < 0)
            left = 0;
        pollfd p{fd, events, 0};
        int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1 << 30)));
        if (r > 0)
            return Wait::Ready;
        if (r == 0)
            return Wait::TimedOut;
        if (errno != EINTR)
            return Wait::Failed;
    }
}

}  // namespace

SocketDeviceChannel::SocketDeviceChannel(std::string path) : path_(std::move(path)) {}

std::unique_ptr<DeviceHandle> SocketDeviceChannel::failOpen(std::string why) {
    lastOpenFailure_ = std::move(why);
    return nullptr;
}

std::unique_ptr<DeviceHandle> SocketDeviceChannel::open() {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path_.empty())
        return failOpen("no device path is set");
    if (path_.size() >= sizeof(addr.sun_path))
        return failOpen("the device path " + path_ + " is longer than a socket path can be (" +
                        std::to_string(sizeof(addr.sun_path) - 1) + " bytes)");
    std::memcpy(addr.sun_path, path_.c_str(), path_.size() + 1);

    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));  // closed on every way out below
    if (!socket)
        return failOpen(std::string("no socket can be made: ") + std::strerror(errno));
    const int fd = socket.get();
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        const int error = errno;
        struct stat st {};
        if (::stat(path_.c_str(), &st) != 0)
            return failOpen(errno == ENOENT ? "no socket at " + path_ : path_ + ": " + std::strerror(errno));
        if (!S_ISSOCK(st.st_mode))
            return failOpen(path_ + " is not a socket");
        if (error == ECONNREFUSED)
            return failOpen("connection refused at " + path_ + " (a socket left by a player that no longer runs)");
        return failOpen(path_ + ": " + std::strerror(error));
    }
    // The device must be served by this user: a socket of another user at the same
    // path (say in a shared /tmp) is not our player.
    ucred cred{};
    socklen_t credLength = sizeof(cred);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &credLength) != 0)
        return failOpen(path_ + ": the server cannot be identified");
    if (cred.uid != ::getuid())
        return failOpen(path_ + " is served by another user (uid " + std::to_string(cred.uid) + ")");
    lastOpenFailure_.clear();
    return std::make_unique<SocketDeviceHandle>(std::move(socket));
}

SocketDeviceHandle::SocketDeviceHandle(UniqueFd socket) : socket_(std::move(socket)) {}

bool SocketDeviceHandle::control(std::uint32_t code, const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                                 std::uint32_t outLength, std::uint32_t timeoutMs) {
    Reply reply;
    if (!transact(wire::OpControl, code, in, inLength, inLength, timeoutMs, reply))
        return false;
    if (reply.payload.size() != outLength)
        return failWith(LinkFailure::ShortReply);  // a control request answers with exactly its output bytes
    if (outLength)
        std::memcpy(out, reply.payload.data(), outLength);
    return true;
}

bool SocketDeviceHandle::write(const std::uint8_t* data, std::uint32_t length, std::uint32_t timeoutMs) {
    Reply reply;
    if (!transact(wire::OpWrite, 0, data, length, length, timeoutMs, reply))
        return false;
    if (!reply.payload.empty())
        return failWith(LinkFailure::ShortReply);  // a write is answered with nothing: not an answer to it
    return true;
}

bool SocketDeviceHandle::read(std::uint8_t* buffer, std::uint32_t length, std::uint32_t timeoutMs,
                              std::uint32_t* transferred) {
    Reply reply;
    if (!transact(wire::OpRead, 0, nullptr, 0, length, timeoutMs, reply))
        return false;
    if (reply.payload.size() > length)
        return failWith(LinkFailure::ShortReply);  // more than was asked for: not an answer to this read
    std::copy(reply.payload.begin(), reply.payload.end(), buffer);
    if (transferred)
        *transferred = static_cast<std::uint32_t>(reply.payload.size());
    return true;
}

bool SocketDeviceHandle::failWith(LinkFailure why) {
    lastFailure_ = why;
    return false;
}

bool SocketDeviceHandle::breakWith(LinkFailure why) {
    broken_ = true;
    return failWith(why);
}

bool SocketDeviceHandle::transact(std::uint8_t op, std::uint32_t code, const std::uint8_t* payload,
                                  std::uint32_t payloadLength, std::uint32_t lengthField, std::uint32_t timeoutMs,
                                  Reply& reply) {
    lastFailure_ = LinkFailure::None;
    // A stream out of step is as good as closed: nothing more can be asked on it.
    if (broken_ || !socket_)
        return failWith(LinkFailure::DeviceGone);
    const long long deadline = nowMs() + timeoutMs;
    const std::uint32_t seq = ++nextSeq_;

    std::vector<std::uint8_t> frame(wire::RequestHeaderSize + payloadLength);
    wire::encode(wire::RequestHeader{op, seq, code, lengthField}, frame.data());
    if (payloadLength)
        std::memcpy(frame.data() + wire::RequestHeaderSize, payload, payloadLength);
    if (!sendAll(frame.data(), frame.size(), deadline))
        return false;
    if (!receiveReply(seq, deadline, reply))
        return false;
    if (reply.status != 0)
        return failWith(LinkFailure::Refused);
    return true;
}

bool SocketDeviceHandle::sendAll(const std::uint8_t* data, std::size_t length, long long deadlineMs) {
    std::size_t sent = 0;
    while (sent < length) {
        ssize_t n = ::send(socket_.get(), data + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Peer gone, or a frame cut off half sent: the stream is out of step for good.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const Wait wait = waitReady(socket_.get(), POLLOUT, deadlineMs);
            if (wait == Wait::Ready)
                continue;
            return breakWith(wait == Wait::TimedOut ? LinkFailure::TimedOut : LinkFailure::DeviceGone);
        }
        return breakWith(LinkFailure::DeviceGone);
    }
    return true;
}

bool SocketDeviceHandle::receiveReply(std::uint32_t seq, long long deadlineMs, Reply& reply) {
    for (;;) {
        // Take every complete frame out of what has arrived; replies to requests that
        // were given up on (their seq is not ours) are dropped here.
        while (pending_.size() >= wire::ReplyHeaderSize) {
            const wire::ReplyHeader h = wire::decodeReply(pending_.data());
            if (h.length > wire::MaxPayload)
                return breakWith(LinkFailure::ShortReply);  // garbage: no way to find the next frame
            const std::size_t frameSize = wire::ReplyHeaderSize + h.length;
            if (pending_.size() < frameSize)
                break;
            const bool ours = h.seq == seq;
            if (ours) {
                reply.status = h.status;
                reply.payload.assign(pending_.begin() + wire::ReplyHeaderSize, pending_.begin() + frameSize);
            }
            pending_.erase(pending_.begin(), pending_.begin() + frameSize);
            if (ours)
                return true;
        }
        const Wait wait = waitReady(socket_.get(), POLLIN, deadlineMs);
        if (wait == Wait::TimedOut)
            return failWith(LinkFailure::TimedOut);  // the late reply will be dropped by its seq
        if (wait == Wait::Failed)
            return failWith(LinkFailure::DeviceGone);
        std::uint8_t chunk[65536];
        ssize_t n = ::recv(socket_.get(), chunk, sizeof(chunk), MSG_DONTWAIT);
        if (n > 0) {
            pending_.insert(pending_.end(), chunk, chunk + n);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            return breakWith(LinkFailure::DeviceGone);  // the peer closed, possibly in the middle of a reply
        }
    }
}

}  // namespace platform

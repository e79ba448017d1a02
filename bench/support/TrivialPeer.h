// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The raw channel baseline of the benchmarks: a device server on a Unix socket, in a
// thread of its own, that answers every request at once (one zero byte for a control
// request, nothing for a write, zeros for a read) without looking at it. What the
// program achieves against it is the most the channel itself allows.

#include "platform/LinkWire.h"

#include <atomic>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bench {

class TrivialPeer {
public:
    explicit TrivialPeer(std::string path) : path_(std::move(path)) {
        ::unlink(path_.c_str());
        listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path_.c_str(), sizeof(addr.sun_path) - 1);
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(listenFd_, 4) != 0)
            throw std::runtime_error("cannot listen on " + path_);
        thread_ = std::thread([this] { serve(); });
    }
    ~TrivialPeer() {
        stop_ = true;
        thread_.join();
        ::close(listenFd_);
        ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }

private:
    bool readExactly(int fd, std::uint8_t* p, std::size_t n) {
        while (n) {
            ssize_t r = ::recv(fd, p, n, 0);
            if (r <= 0)
                return false;
            p += r;
            n -= static_cast<std::size_t>(r);
        }
        return true;
    }
    void serve() {
        while (!stop_) {
            pollfd p{listenFd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0)
                continue;
            std::vector<std::uint8_t> payload, reply;
            std::uint8_t header[platform::wire::RequestHeaderSize];
            while (!stop_) {
                pollfd q{fd, POLLIN, 0};
                if (::poll(&q, 1, 20) <= 0)
                    continue;
                if (!readExactly(fd, header, sizeof(header)))
                    break;
                auto h = platform::wire::decodeRequest(header);
                std::uint32_t answer = 0;
                if (h.op == platform::wire::OpRead) {
                    answer = h.length;
                } else {
                    payload.resize(h.length);
                    if (h.length && !readExactly(fd, payload.data(), h.length))
                        break;
                    answer = h.op == platform::wire::OpControl ? 1 : 0;
                }
                reply.assign(platform::wire::ReplyHeaderSize + answer, 0);
                platform::wire::encode(platform::wire::ReplyHeader{0, h.seq, answer}, reply.data());
                if (::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL) < 0)
                    break;
            }
            ::close(fd);
        }
    }

    std::string path_;
    int listenFd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace bench

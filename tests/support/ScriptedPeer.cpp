// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScriptedPeer.h"

#include <chrono>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

namespace {

// An acceptor thread takes connections from a Unix socket and starts one worker per connection;
// the worker reads a request, lets the script choose the action, logs the request, then sends,
// cuts or withholds the reply. The stop flag ends both loops: waits on the sockets are 50 ms
// polls, so a quiet client cannot hold up the joins in the destructor. The log is shared with the
// test thread under the mutex, but the script runs outside that lock and may run on several
// workers at once.
bool readExactly(int fd, std::uint8_t* data, std::size_t length, const std::atomic<bool>& stop) {
    std::size_t got = 0;
    while (got < length) {
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, 50);
        if (stop.load())
            return false;
        if (r <= 0)
            continue;
        ssize_t n = ::recv(fd, data + got, length - got, 0);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

void sendAll(int fd, const std::uint8_t* data, std::size_t length) {
    std::size_t sent = 0;
    while (sent < length) {
        // MSG_NOSIGNAL turns a client that has gone away into an error return; without it SIGPIPE
        // could end the whole test process.
        ssize_t n = ::send(fd, data + sent, length - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

ScriptedPeer::ScriptedPeer(std::string socketPath, Script script)
    : path_(std::move(socketPath)), script_(std::move(script)) {
    ::unlink(path_.c_str());
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path_.c_str(), sizeof(addr.sun_path) - 1);
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(listenFd_, 8) != 0)
        throw std::runtime_error("scripted peer cannot listen on " + path_);
    // Started last: the socket already listens, so a client may connect as soon as the constructor
    // returns.
    acceptor_ = std::thread([this] { serve(); });
}

ScriptedPeer::~ScriptedPeer() {
    stop_ = true;
    // The acceptor is the one thread that adds to workers_, so it must end before the loop walks
    // the vector without a lock.
    acceptor_.join();
    for (auto& w : workers_)
        w.join();
    ::close(listenFd_);
    ::unlink(path_.c_str());
}

PeerAction ScriptedPeer::plainAnswer(const PeerRequest& request) {
    PeerAction a;
    if (request.op == platform::wire::OpControl)
        a.payload.assign(1, 0);
    else if (request.op == platform::wire::OpRead)
        a.payload.assign(request.length, 0);
    return a;
}

std::vector<PeerRequest> ScriptedPeer::requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool ScriptedPeer::waitForRequests(std::size_t count, int timeoutMs) {
    std::unique_lock lock(mutex_);
    // The predicate is tested before waiting, so requests that came earlier count; false means the
    // timeout passed first.
    return arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return requests_.size() >= count; });
}

void ScriptedPeer::serve() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        int connection = ++connections_;
        workers_.emplace_back([this, fd, connection] { handle(fd, connection); });
    }
}

void ScriptedPeer::handle(int fd, int connection) {
    using namespace platform::wire;
    for (;;) {
        std::uint8_t header[RequestHeaderSize];
        if (!readExactly(fd, header, sizeof(header), stop_))
            break;
        const RequestHeader h = decodeRequest(header);
        PeerRequest request{h.op, h.seq, h.code, h.length, {}, connection};
        // For a read, the length is the number of bytes wanted back, so no payload follows the
        // header.
        if (h.op != OpRead && h.length) {
            request.payload.resize(h.length);
            if (!readExactly(fd, request.payload.data(), h.length, stop_))
                break;
        }
        PeerAction action = script_(request);
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        // Waiters wake before the delay and the reply, so a test can act while the client still
        // waits for its answer.
        arrived_.notify_all();
        if (action.delayMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(action.delayMs));
        if (!action.noReply) {
            std::vector<std::uint8_t> frame(ReplyHeaderSize + action.payload.size());
            // Overrides change only the header: a 4-byte payload with lengthOverride 10 announces
            // 10 bytes but sends 4.
            ReplyHeader reply{action.status,
                              action.seqOverride >= 0 ? static_cast<std::uint32_t>(action.seqOverride) : h.seq,
                              action.lengthOverride >= 0 ? static_cast<std::uint32_t>(action.lengthOverride)
                                                         : static_cast<std::uint32_t>(action.payload.size())};
            encode(reply, frame.data());
            std::copy(action.payload.begin(), action.payload.end(), frame.begin() + ReplyHeaderSize);
            std::size_t length = frame.size();
            if (action.cutAfterBytes >= 0 && static_cast<std::size_t>(action.cutAfterBytes) < length)
                length = static_cast<std::size_t>(action.cutAfterBytes);
            sendAll(fd, frame.data(), length);
            // 0 closes without sending a byte; a value beyond the frame sends it whole and still
            // closes.
            if (action.cutAfterBytes >= 0)
                break;
        }
        if (action.closeAfter)
            break;
    }
    ::close(fd);
}

}  // namespace testsupport

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small device server on a real Unix socket for link tests: it records every request
// frame it receives and answers each through a script function, which may also delay,
// withhold, garble or cut off the reply.

#include "platform/LinkWire.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct PeerRequest {
    std::uint8_t op = 0;
    std::uint32_t seq = 0;
    std::uint32_t code = 0;
    std::uint32_t length = 0;
    std::vector<std::uint8_t> payload;
    int connection = 0;  // 1 for the first accepted connection, and so on
};

// What the script answers with.
struct PeerAction {
    std::uint8_t status = 0;
    std::vector<std::uint8_t> payload;
    int delayMs = 0;                   // wait before replying
    bool noReply = false;              // never answer this request
    bool closeAfter = false;           // close the connection after (or instead of, with noReply) the reply
    int cutAfterBytes = -1;            // send only this many bytes of the reply frame, then close
    std::int64_t lengthOverride = -1;  // put this into the length field instead of the real one
    std::int64_t seqOverride = -1;
};

class ScriptedPeer {
public:
    using Script = std::function<PeerAction(const PeerRequest&)>;

    ScriptedPeer(std::string socketPath, Script script);
    ~ScriptedPeer();

    // The default answer of a player: one zero byte for a control request, nothing for a
    // write, `length` zero bytes for a read.
    static PeerAction plainAnswer(const PeerRequest& request);

    std::vector<PeerRequest> requests();
    int connections() const { return connections_.load(); }
    // Waits until at least `count` requests have arrived (or the wait gives up).
    bool waitForRequests(std::size_t count, int timeoutMs = 5000);
    const std::string& path() const { return path_; }

private:
    void serve();
    void handle(int fd, int connection);

    std::string path_;
    Script script_;
    int listenFd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<PeerRequest> requests_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

}  // namespace testsupport

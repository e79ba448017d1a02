// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Serves the simulated player on the device socket in the link's wire format (one
// connection = one open handle), and its control interface on a second socket beside it
// (DEVICEPATH.ctl, one command line per connection). A single thread runs everything in
// one poll loop; each request is carried out whole before the next is looked at, so a
// stop between two requests leaves the images consistent.
//
// While the player's cable is pulled the device socket is gone: connecting fails, and
// every connection open at the pull is closed. A device socket handed by socket activation
// belongs to its unit: a pull moves its file aside (and the plug back) instead of removing
// it, and the stop leaves it in place for the next activation.

#include "platform/UniqueFd.h"
#include "playersim/firmware/Player.h"
#include "playersim/server/ActivatedSocket.h"

#include <cstdint>
#include <string>
#include <vector>

namespace playersim {

class DeviceServer {
public:
    DeviceServer(Player& player, std::string devicePath, LogSink log);
    ~DeviceServer();
    DeviceServer(const DeviceServer&) = delete;
    DeviceServer& operator=(const DeviceServer&) = delete;

    // Listens on both sockets; on the device path, unless a socket was handed (then it
    // serves that one, at its path).
    bool start(std::string* error, std::optional<ActivatedSocket> handed = std::nullopt);
    // Serves until stop(); then closes every handle (abandoning unfinished exchanges) and
    // removes the socket files.
    void run();
    // Safe from a signal handler or another thread.
    void stop();

    const std::string& devicePath() const { return devicePath_; }
    std::string controlPath() const { return devicePath_ + ".ctl"; }

private:
    struct Connection {
        platform::UniqueFd fd;
        unsigned number = 0;
        Player::SessionId session = 0;
        std::vector<std::uint8_t> in;
        std::vector<std::uint8_t> out;
        bool closing = false;  // close once `out` is sent
    };

    void acceptDevice();
    void acceptControl();
    bool readInto(Connection& c);
    bool flush(Connection& c);
    void serveRequests(Connection& c);
    void serveControl(Connection& c);
    void closeConnection(Connection& c, const char* why);
    void followCable();
    void followCableOfHandedSocket();
    std::string asidePath() const { return devicePath_ + ".pulled"; }
    void shutdown();

    Player& player_;
    std::string devicePath_;
    LogSink log_;
    platform::UniqueFd deviceFd_;
    bool handed_ = false;       // deviceFd_ came from socket activation
    bool handedAside_ = false;  // its file is moved aside while the cable is out
    platform::UniqueFd controlFd_;
    platform::UniqueFd stopRead_;  // the stop pipe: stop() writes a byte the poll loop wakes on
    platform::UniqueFd stopWrite_;
    unsigned nextNumber_ = 1;
    std::vector<Connection> devices_;
    std::vector<Connection> controls_;
};

}  // namespace playersim

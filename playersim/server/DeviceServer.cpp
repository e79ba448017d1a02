// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/server/DeviceServer.h"

#include "platform/LinkWire.h"
#include "platform/UserName.h"
#include "playersim/server/ControlCommands.h"
#include "playersim/server/UnixSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace playersim {

namespace {
// Runs the poll loop that carries bytes between clients and the player. For a device connection,
// readInto() collects bytes in `in`, serveRequests() turns whole requests into player calls and
// appends the replies to `out`, and flush() sends them; a control connection goes through
// serveControl() instead. closeConnection() leaves the entry in its list and run() erases it at
// the end of the round, so indices and references hold until then. start() must succeed before
// run(), and cable changes are picked up after each control command.
constexpr std::size_t MaxControlLine = 4096;
}

DeviceServer::DeviceServer(Player& player, std::string devicePath, LogSink log)
    : player_(player), devicePath_(std::move(devicePath)), log_(std::move(log)) {}

DeviceServer::~DeviceServer() { shutdown(); }

bool DeviceServer::start(std::string* error, std::optional<ActivatedSocket> handed) {
    int stopPipe[2] = {-1, -1};
    if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (error)
            *error = "cannot make the stop pipe";
        return false;
    }
    stopRead_.reset(stopPipe[0]);
    stopWrite_.reset(stopPipe[1]);
    if (handed) {
        if (handed->path != devicePath_)
            log_("serving the socket handed by activation at " + handed->path + " instead of " + devicePath_);
        devicePath_ = handed->path;
        deviceFd_ = std::move(handed->fd);
        handed_ = true;
    }
    // Made whatever the cable's state, because the plug command has to arrive here while the cable
    // is out. It comes after a handed path has replaced devicePath_, since controlPath() is built
    // from that.
    controlFd_ = listenAt(controlPath(), error);
    if (!controlFd_)
        return false;
    if (handed_) {
        followCableOfHandedSocket();
    } else if (!player_.cablePulled()) {
        deviceFd_ = listenAt(devicePath_, error);
        if (!deviceFd_) {
            controlFd_.reset();
            ::unlink(controlPath().c_str());
            return false;
        }
    }
    log_("serving the player at " + devicePath_ + ", control at " + controlPath());
    return true;
}

// The byte is never read back, so a stop() that comes after start() but before run() still ends
// the loop at its first poll. The pipe does not block: when it is full, the write fails and the
// bytes already in it wake the poll.
void DeviceServer::stop() {
    if (stopWrite_) {
        const char byte = 's';
        [[maybe_unused]] ssize_t n = ::write(stopWrite_.get(), &byte, 1);
    }
}

// The poll set is rebuilt each round in a fixed order: stop pipe, device socket, control socket,
// device connections, control connections. With two device connections and one control connection,
// firstDevice is 3 and firstControl is 5.
void DeviceServer::run() {
    for (;;) {
        std::vector<pollfd> fds;
        fds.push_back({stopRead_.get(), POLLIN, 0});
        const std::size_t deviceAt = fds.size();
        // A negative fd is skipped by poll: no device socket, or a handed one set aside.
        fds.push_back({handedAside_ ? -1 : deviceFd_.get(), POLLIN, 0});
        fds.push_back({controlFd_.get(), POLLIN, 0});
        const std::size_t firstDevice = fds.size();
        // POLLOUT is asked for only while replies wait; an idle socket is nearly always writable
        // and would make poll return at once, over and over.
        for (const Connection& c : devices_)
            fds.push_back({c.fd.get(), static_cast<short>(POLLIN | (c.out.empty() ? 0 : POLLOUT)), 0});
        const std::size_t firstControl = fds.size();
        for (const Connection& c : controls_)
            fds.push_back({c.fd.get(), static_cast<short>(POLLIN | (c.out.empty() ? 0 : POLLOUT)), 0});

        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            log_("poll failed; stopping");
            break;
        }
        if (fds[0].revents)
            break;

        for (std::size_t i = 0; i < devices_.size(); ++i) {
            Connection& c = devices_[i];
            const short ev = fds[firstDevice + i].revents;
            if (!c.fd || !ev)
                continue;
            if ((ev & (POLLIN | POLLHUP | POLLERR)) && !readInto(c))
                continue;
            serveRequests(c);
            if (c.fd && !c.out.empty())
                flush(c);
        }
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            Connection& c = controls_[i];
            const short ev = fds[firstControl + i].revents;
            if (!c.fd || !ev)
                continue;
            if ((ev & (POLLIN | POLLHUP | POLLERR)) && !readInto(c))
                continue;
            serveControl(c);
            if (c.fd && !c.out.empty())
                flush(c);
        }
        // New connections are taken after both loops: an entry appended earlier would have no slot
        // in fds, and its index would hit another connection's events or run past the end.
        if (fds[deviceAt].revents & POLLIN)
            acceptDevice();
        if (fds[deviceAt + 1].revents & POLLIN)
            acceptControl();

        auto closed = [](const Connection& c) { return !c.fd; };
        devices_.erase(std::remove_if(devices_.begin(), devices_.end(), closed), devices_.end());
        controls_.erase(std::remove_if(controls_.begin(), controls_.end(), closed), controls_.end());
    }
    shutdown();
}

void DeviceServer::acceptDevice() {
    for (;;) {
        platform::UniqueFd fd(::accept4(deviceFd_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd)
            return;
        unsigned uid = 0;
        if (!peerIsOurUser(fd.get(), &uid)) {
            log_("refused a connection from " + platform::userName(uid));
            continue;
        }
        const auto session = player_.open();
        if (!session) {
            continue;
        }
        Connection c;
        c.fd = std::move(fd);
        c.number = nextNumber_++;
        // A non-zero session marks a device connection; control connections keep 0, and readInto()
        // and closeConnection() go by that.
        c.session = *session;
        log_("connection " + std::to_string(c.number) + ": opened handle " + std::to_string(c.session));
        devices_.push_back(std::move(c));
    }
}

void DeviceServer::acceptControl() {
    for (;;) {
        platform::UniqueFd fd(::accept4(controlFd_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd)
            return;
        unsigned uid = 0;
        if (!peerIsOurUser(fd.get(), &uid)) {
            log_("refused a control connection from " + platform::userName(uid));
            continue;
        }
        Connection c;
        c.fd = std::move(fd);
        controls_.push_back(std::move(c));
    }
}

// Returns false once the connection is closed. With 70000 bytes waiting, the first recv can fill
// the chunk with 65536 and the second takes 4464, a short read that ends the loop.
bool DeviceServer::readInto(Connection& c) {
    for (;;) {
        std::uint8_t chunk[65536];
        const ssize_t n = ::recv(c.fd.get(), chunk, sizeof(chunk), MSG_DONTWAIT);
        if (n > 0) {
            c.in.insert(c.in.end(), chunk, chunk + n);
            // A short read took all there was: asking again would only say so (EAGAIN).
            if (static_cast<std::size_t>(n) < sizeof(chunk))
                return true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // The peer closed: what it sent before is still served, nothing more can be answered.
        if (c.session)
            serveRequests(c);
        closeConnection(c, "closed by the client");
        return false;
    }
}

// Sends what the socket takes now and keeps the rest: of 100 bytes with 60 taken, 40 stay in `out`
// and run() asks for POLLOUT. MSG_NOSIGNAL turns a vanished client into an error return instead of
// SIGPIPE.
bool DeviceServer::flush(Connection& c) {
    std::size_t sent = 0;
    while (sent < c.out.size()) {
        const ssize_t n = ::send(c.fd.get(), c.out.data() + sent, c.out.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        c.out.clear();
        closeConnection(c, "the client went away");
        return false;
    }
    c.out.erase(c.out.begin(), c.out.begin() + static_cast<std::ptrdiff_t>(sent));
    if (c.out.empty() && c.closing)
        closeConnection(c, nullptr);
    return true;
}

// Requests are worked off with the cursor `at`, and the consumed bytes are erased once at the end.
// So `data` stays valid during a player call, and a request that is still incomplete waits in `in`
// for more bytes.
void DeviceServer::serveRequests(Connection& c) {
    namespace wire = platform::wire;
    std::size_t at = 0;
    while (c.fd && c.in.size() - at >= wire::RequestHeaderSize) {
        const wire::RequestHeader h = wire::decodeRequest(c.in.data() + at);
        // The length is checked before waiting for the payload; otherwise a bad header could make
        // `in` grow while the rest was awaited.
        if ((h.op != wire::OpControl && h.op != wire::OpWrite && h.op != wire::OpRead) || h.length > wire::MaxPayload) {
            c.in.clear();
            closeConnection(c, "garbage on the link");
            return;
        }
        // For a read, the length is the number of bytes wanted and none follow the header: a read
        // of 512 takes up the header alone, a write of 512 the header and 512 bytes.
        const std::size_t payload = h.op == wire::OpRead ? 0 : h.length;
        if (c.in.size() - at < wire::RequestHeaderSize + payload)
            break;
        const std::uint8_t* data = c.in.data() + at + wire::RequestHeaderSize;
        RequestResult r;
        if (h.op == wire::OpControl)
            r = player_.control(c.session, h.code, data, payload);
        else if (h.op == wire::OpWrite)
            r = player_.write(c.session, data, payload);
        else
            r = player_.read(c.session, h.length);
        // Moved on before the status is looked at, so a stalled request counts as consumed and is
        // not carried out again.
        at += wire::RequestHeaderSize + payload;
        if (r.status == RequestStatus::Stalled)
            continue;  // no answer at all: the client's time-out runs out
        if (r.status == RequestStatus::Gone) {
            // The handle went with the cable: the connection goes the same way.
            c.in.clear();
            closeConnection(c, "the handle is gone");
            return;
        }
        const std::uint32_t length = r.ok() ? static_cast<std::uint32_t>(r.data.size()) : 0;
        std::uint8_t header[wire::ReplyHeaderSize];
        wire::encode(wire::ReplyHeader{static_cast<std::uint8_t>(r.ok() ? 0 : 1), h.seq, length}, header);
        c.out.insert(c.out.end(), header, header + sizeof(header));
        if (length)
            c.out.insert(c.out.end(), r.data.begin(), r.data.end());
    }
    if (c.fd)
        c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(at));
}

// Serves the first line and drops whatever came after it; `closing` then lets flush() close the
// connection once the answer is out. Without a newline, up to 4096 bytes are kept waiting, and
// more than that closes the connection unanswered.
void DeviceServer::serveControl(Connection& c) {
    auto newline = std::find(c.in.begin(), c.in.end(), '\n');
    if (newline == c.in.end()) {
        if (c.in.size() > MaxControlLine)
            closeConnection(c, nullptr);
        return;
    }
    std::string line(c.in.begin(), newline);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    c.in.clear();
    const std::string answer = runControlCommand(player_, line);
    log_("control: " + line + " -> " + answer);
    c.out.assign(answer.begin(), answer.end());
    c.out.push_back('\n');
    c.closing = true;
    followCable();
}

// A second call finds no descriptor and does nothing, so the handle is closed once and the first
// reason is the one logged.
void DeviceServer::closeConnection(Connection& c, const char* why) {
    if (!c.fd)
        return;
    c.fd.reset();
    if (c.session) {
        player_.close(c.session);  // abandons whatever exchange the handle had under way
        if (why)
            log_("connection " + std::to_string(c.number) + ": " + why + ", handle " + std::to_string(c.session) +
                 " closed");
    }
}

// Compares the player's cable state with the sockets, so it can run after any command, changed
// cable or not. If listening again fails, deviceFd_ stays empty and the next control command tries
// once more.
void DeviceServer::followCable() {
    if (handed_) {
        followCableOfHandedSocket();
        return;
    }
    if (player_.cablePulled()) {
        for (Connection& c : devices_)
            closeConnection(c, "cable pulled");
        if (deviceFd_) {
            deviceFd_.reset();
            ::unlink(devicePath_.c_str());
            log_("device socket " + devicePath_ + " removed while the cable is out");
        }
    } else if (!deviceFd_ && controlFd_) {
        std::string error;
        deviceFd_ = listenAt(devicePath_, &error);
        log_(deviceFd_ ? "device socket " + devicePath_ + " back" : "cannot serve the device again: " + error);
    }
}

void DeviceServer::followCableOfHandedSocket() {
    if (player_.cablePulled() == handedAside_)
        return;
    if (player_.cablePulled()) {
        for (Connection& c : devices_)
            closeConnection(c, "cable pulled");
        // Out of the path first, so that nobody connects any more; then those who did
        // before are turned away, as a pulled cable turns them.
        if (::rename(devicePath_.c_str(), asidePath().c_str()) != 0)
            log_("cannot move the device socket aside: " + std::string(std::strerror(errno)));
        // Ends when accept4 finds no one left, which needs the O_NONBLOCK set in
        // takeActivatedSocket(); a blocking socket would hold up the whole loop here.
        while (platform::UniqueFd late{::accept4(deviceFd_.get(), nullptr, nullptr, SOCK_CLOEXEC)})
            ;
        handedAside_ = true;
        log_("device socket " + devicePath_ + " moved aside while the cable is out");
    } else {
        if (::rename(asidePath().c_str(), devicePath_.c_str()) != 0)
            log_("cannot put the device socket back: " + std::string(std::strerror(errno)));
        handedAside_ = false;
        log_("device socket " + devicePath_ + " back");
    }
}

// run() calls this at its end and the destructor calls it again; the second call finds both
// descriptors empty and returns.
void DeviceServer::shutdown() {
    if (!deviceFd_ && !controlFd_)
        return;
    for (Connection& c : devices_)
        closeConnection(c, "the player stops");
    for (Connection& c : controls_)
        closeConnection(c, nullptr);
    devices_.clear();
    controls_.clear();
    if (deviceFd_ && handed_) {
        // The unit's socket stays where its next activation is looked for.
        if (handedAside_)
            ::rename(asidePath().c_str(), devicePath_.c_str());
        deviceFd_.reset();
    } else if (deviceFd_) {
        deviceFd_.reset();
        ::unlink(devicePath_.c_str());
    }
    if (controlFd_) {
        controlFd_.reset();
        ::unlink(controlPath().c_str());
    }
    log_("stopped; socket files removed");
}

}  // namespace playersim

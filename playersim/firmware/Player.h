// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulated player: its memories, the protocol sessions of the open handles, and the
// faults it can be made to show. Whatever reaches it (the in-process channel, the socket
// server) opens a session per handle and passes each request on.
//
// Faults, each until undone or used:
//   pullCable / plugCable   while pulled, opens and requests fail; pulling also ends
//                           every open handle (their later requests fail too)
//   ejectCard / insertCard  the card memory goes away and comes back (identify bit 1)
//   stallNextRequest        the next request gets no answer (the caller's time-out runs out)
//   failNthRequest(n)       the n-th request from now (1 = the next) fails
//   corruptNextReply(c)     the next reply of the fitting command is damaged (Faults.h)
//
// Not thread-safe: one thread drives it.

#include "playersim/fat/FatVolume.h"
#include "playersim/firmware/Faults.h"
#include "playersim/firmware/MemoryBank.h"
#include "playersim/firmware/PlayerOptions.h"
#include "playersim/firmware/RequestResult.h"
#include "playersim/firmware/Session.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace playersim {

using LogSink = std::function<void(const std::string&)>;

class Player final : private FirmwareHost {
public:
    using SessionId = unsigned;

    // Opens or creates the memory images in `folder`. Null with `error` set when an image
    // cannot be made or used.
    static std::unique_ptr<Player> start(const std::string& folder, const PlayerOptions& options, LogSink sink,
                                         std::string* error);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Handles. open fails (nullopt) while the cable is pulled.
    std::optional<SessionId> open();
    void close(SessionId id);
    std::size_t openHandles() const { return sessions_.size(); }

    RequestResult control(SessionId id, std::uint32_t code, const std::uint8_t* in, std::size_t inLength);
    RequestResult write(SessionId id, const std::uint8_t* data, std::size_t length);
    RequestResult read(SessionId id, std::size_t length);

    // Memories.
    std::uint8_t presenceMask() const override;
    bool cardInserted() const { return memories_.cardInserted(); }
    bool insertCard(std::string* error = nullptr);
    void ejectCard();
    std::string imagePath(Memory memory) const { return memories_.imagePath(memory); }
    FatVolume* volume(Memory memory) override { return memories_.volume(memory); }

    // Faults.
    void pullCable();
    void plugCable();
    bool cablePulled() const { return pulled_; }
    void stallNextRequest();
    void failNthRequest(unsigned n);
    void corruptNextReply(const Corruption& corruption);
    // One line on the cable, the card and the faults waiting to happen.
    std::string status() const;

    // The log: every line also goes to the sink given at start; the latest lines are kept.
    const std::deque<std::string>& logLines() const { return log_; }
    bool logContains(const std::string& text) const;
    void clearLog() { log_.clear(); }

private:
    Player(const std::string& folder, const PlayerOptions& options, LogSink sink);

    void log(const std::string& line) override;
    std::optional<Corruption> takeCorruption(std::initializer_list<CorruptionKind> kinds) override;
    bool writeInProgress(Memory memory, const Session* except) const override;

    // Applies the faults to one request: a result when the request is not to run.
    std::optional<RequestResult> intercept(SessionId id, const char* what);
    Session* session(SessionId id);

    LogSink sink_;
    std::deque<std::string> log_;
    MemoryBank memories_;
    std::map<SessionId, std::unique_ptr<Session>> sessions_;
    SessionId nextId_ = 1;
    bool pulled_ = false;
    bool stallNext_ = false;
    unsigned failCountdown_ = 0;  // 0: no failure planned
    std::vector<Corruption> corruptions_;
};

}  // namespace playersim

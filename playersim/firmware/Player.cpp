// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/firmware/Player.h"

#include <algorithm>

namespace playersim {

namespace {
// Routes each request to the session of its handle, after the planned faults have had their chance
// to end it. Sessions call back into the player for volumes, the log and pending reply
// corruptions, so the player must outlive them. The cable and card calls change what sessions can
// reach: a pull destroys them all, an eject only takes the card's volume from them.
constexpr std::size_t KeptLogLines = 2000;
}

// The callback runs log(), which uses sink_ and log_; both are declared before memories_ and so
// exist by the time the bank can call it.
Player::Player(const std::string& folder, const PlayerOptions& options, LogSink sink)
    : sink_(std::move(sink)), memories_(folder, options, [this](const std::string& line) { log(line); }) {}

std::unique_ptr<Player> Player::start(const std::string& folder, const PlayerOptions& options, LogSink sink,
                                      std::string* error) {
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<Player> player(new Player(folder, options, std::move(sink)));
    if (!player->memories_.start(error))
        return nullptr;
    return player;
}

// Clearing here, not in member destruction, ends the sessions while corruptions_ and the other
// members they can reach through the host still exist.
Player::~Player() { sessions_.clear(); }  // abandons what the handles had under way

void Player::log(const std::string& line) {
    if (sink_)
        sink_(line);
    // The new line goes in first, so the deque briefly holds 2001 lines before the oldest is
    // dropped.
    log_.push_back(line);
    if (log_.size() > KeptLogLines)
        log_.pop_front();
}

bool Player::logContains(const std::string& text) const {
    return std::any_of(log_.begin(), log_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

std::optional<Player::SessionId> Player::open() {
    if (pulled_)
        return std::nullopt;
    // Ids count up and are not handed out again after a close, so a handle from before a pull does
    // not match a newer session.
    const SessionId id = nextId_++;
    // FirmwareHost is a private base: the conversion is allowed here but not inside
    // std::make_unique.
    FirmwareHost& host = *this;
    sessions_.emplace(id, std::make_unique<Session>(host, id));
    return id;
}

// Erasing an unknown id does nothing, so a handle may still close after a pull has removed its
// session.
void Player::close(SessionId id) { sessions_.erase(id); }

Session* Player::session(SessionId id) {
    auto it = sessions_.find(id);
    return it == sessions_.end() ? nullptr : it->second.get();
}

// Requests on a dead handle return first and use up no fault. The countdown is shared by all
// handles and by control, write and read. With a count of 2 and a stall both planned, the first
// request lowers the count to 1 and stalls, and the second reaches 0 and fails.
std::optional<RequestResult> Player::intercept(SessionId id, const char* what) {
    if (pulled_ || !session(id))
        return RequestResult::gone();  // no cable, or a handle from before a pull
    if (failCountdown_ > 0 && --failCountdown_ == 0) {
        log("handle " + std::to_string(id) + ": " + what + " failed as asked");
        return RequestResult::failed();
    }
    if (stallNext_) {
        stallNext_ = false;
        log("handle " + std::to_string(id) + ": " + what + " stalled as asked");
        return RequestResult::stalled();
    }
    return std::nullopt;
}

RequestResult Player::control(SessionId id, std::uint32_t code, const std::uint8_t* in, std::size_t inLength) {
    if (auto r = intercept(id, "control request"))
        return *r;
    // The session exists here, since intercept returns a result for an unknown id.
    return session(id)->control(code, in, inLength);
}

RequestResult Player::write(SessionId id, const std::uint8_t* data, std::size_t length) {
    if (auto r = intercept(id, "write"))
        return *r;
    return session(id)->write(data, length);
}

RequestResult Player::read(SessionId id, std::size_t length) {
    if (auto r = intercept(id, "read"))
        return *r;
    return session(id)->read(length);
}

// Bit 0 is always set: the mask is 1 without a card and 3 with one.
std::uint8_t Player::presenceMask() const { return static_cast<std::uint8_t>(1 | (memories_.cardInserted() ? 2 : 0)); }

bool Player::insertCard(std::string* error) {
    if (memories_.cardInserted())
        return true;
    // A local string lets the reason be logged even when the caller passes no error pointer.
    std::string why;
    if (!memories_.insertCard(&why)) {
        log("card: cannot be inserted: " + why);
        if (error)
            *error = why;
        return false;
    }
    return true;
}

void Player::ejectCard() {
    if (!memories_.cardInserted())
        return;
    // Sessions let go of the card's volume before it is closed.
    for (auto& [id, s] : sessions_)
        s->loseMemory(Memory::Card);
    memories_.ejectCard();
}

void Player::pullCable() {
    if (pulled_)
        return;
    pulled_ = true;
    sessions_.clear();
    log("cable pulled");
}

void Player::plugCable() {
    if (!pulled_)
        return;
    pulled_ = false;
    log("cable plugged in");
}

void Player::stallNextRequest() {
    stallNext_ = true;
    log("the next request will stall");
}

// A new call replaces the earlier countdown, and 0 cancels it without a log line.
void Player::failNthRequest(unsigned n) {
    failCountdown_ = n;
    if (n > 0)
        log("request " + std::to_string(n) + " from now will fail");
}

void Player::corruptNextReply(const Corruption& corruption) {
    corruptions_.push_back(corruption);
    log("the next fitting reply will be damaged: " + describe(corruption));
}

// Takes the oldest pending corruption that fits and leaves the others in order: with ShortData
// then DirectoryCount waiting, asking for DirectoryCount takes the second and ShortData stays.
std::optional<Corruption> Player::takeCorruption(std::initializer_list<CorruptionKind> kinds) {
    for (auto it = corruptions_.begin(); it != corruptions_.end(); ++it) {
        if (std::find(kinds.begin(), kinds.end(), it->kind) != kinds.end()) {
            // Copied before erase, which invalidates the iterator.
            Corruption c = *it;
            corruptions_.erase(it);
            return c;
        }
    }
    return std::nullopt;
}

bool Player::writeInProgress(Memory memory, const Session* except) const {
    return std::any_of(sessions_.begin(), sessions_.end(), [&](const auto& entry) {
        return entry.second.get() != except && entry.second->writing(memory);
    });
}

std::string Player::status() const {
    std::string text = std::string("cable ") + (pulled_ ? "pulled" : "in") + ", card " +
                       (memories_.cardInserted() ? "inserted" : "out") + ", " + std::to_string(sessions_.size()) +
                       " open handles";
    for (Memory m : {Memory::Internal, Memory::Card}) {
        // The card has no volume while it is out, so it is left off the line.
        if (const FatVolume* v = memories_.volume(m))
            text += ", " + std::string(memoryName(m)) + " " + std::to_string(v->list().size()) + " files " +
                    std::to_string(v->freeBytes()) + "/" + std::to_string(v->totalBytes()) + " bytes free";
    }
    if (stallNext_)
        text += ", next request stalls";
    if (failCountdown_ > 0)
        text += ", request " + std::to_string(failCountdown_) + " from now fails";
    for (const Corruption& c : corruptions_)
        text += ", next reply damaged: " + describe(c);
    return text;
}

}  // namespace playersim

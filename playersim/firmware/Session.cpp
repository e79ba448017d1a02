// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/firmware/Session.h"

#include "playersim/firmware/ControlRequests.h"

#include <algorithm>
#include <cstdio>

namespace playersim {

namespace {

// Runs the exchanges of one handle as a state machine: control, write and read check phase_, carry
// out the step it allows and move it on, and a call that does not fit goes to refuse. A command
// packet enters through write and is dispatched by startCommand; read then hands over the reply
// and picks the next phase from the command. A Write file takes longer: its packet comes in
// pieces, its data wait for OutCmd, and EndCmd commits the file. dropExchange clears what an
// exchange holds but keeps the Finish context, which can outlive it.
std::string hexCode(std::uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", code);
    return text;
}

}  // namespace

Session::Session(FirmwareHost& host, unsigned id) : host_(host), id_(id) {}

Session::~Session() { dropExchange("the handle was closed"); }

std::string Session::prefix(std::optional<Memory> memory) const {
    std::string text = "handle " + std::to_string(id_) + ": ";
    if (memory)
        text += std::string(memoryName(*memory)) + ": ";
    return text;
}

// The reason is logged first, so the cause comes before the line about any transfer it cuts short.
// The phase is set last because dropExchange reads it to tell what was under way.
RequestResult Session::refuse(const std::string& reason) {
    host_.log(prefix(std::nullopt) + "refused: " + reason);
    dropExchange("refused");
    phase_ = Phase::Refused;
    return RequestResult::failed();
}

// Leaves phase_ and finish_ alone: the caller sets the phase that follows, and finish_ is reset by
// loseMemory or by the next accepted command other than Finish.
void Session::dropExchange(const char* how) {
    {
        // The message uses names and positions that are cleared below, so it has to be built
        // first. A write counts as begun from its first command piece, when its name may not be
        // known yet.
        if (writer_ || phase_ == Phase::CommandPieces)
            host_.log(prefix(writeMemory_) + "write of " + (writeName_.empty() ? "a file" : writeName_) +
                      " abandoned (" + how + "): no file created");
        else if (phase_ == Phase::FileData && streamPosition_ < streamLength_)
            host_.log(prefix(memory_) + "read abandoned after " + std::to_string(streamPosition_) + " of " +
                      std::to_string(streamLength_) + " bytes (" + how + ")");
    }
    writer_.reset();  // never committed: the volume keeps no trace of it
    writeName_.clear();
    writeLongName_.clear();
    pieces_.clear();
    reply_.clear();
    records_.clear();
    nextRecord_ = 0;
    reader_.reset();
    readAhead_ = {};
    readAheadFrom_ = streamLength_ = streamPosition_ = 0;
    shortenNextDataRead_ = 0;
    receiver_ = DataReceiver();
}

void Session::loseMemory(Memory memory) {
    // An open writer counts by its own memory. Otherwise the current command decides, except in
    // Idle and Refused, where memory_ may still hold the value of a command that is over.
    const bool holds = writing(memory) || (memory_ == memory && phase_ != Phase::Idle && phase_ != Phase::Refused);
    // The Finish context is dropped even when the exchange holds nothing of this memory; otherwise
    // a later Finish could report on a memory that is gone.
    if (finish_ && finish_->memory == memory)
        finish_.reset();
    if (!holds)
        return;
    dropExchange("the memory went away");
    phase_ = Phase::Refused;
}

RequestResult Session::control(std::uint32_t code, const std::uint8_t* in, std::size_t inLength) {
    (void)in;  // the input bytes carry nothing the player uses
    // Unknown codes are turned away first, so the length lookup gets known codes only and the
    // default case below can only be OutCmd.
    if (code != StartCmd && code != EndCmd && code != ExtCmd && code != InCmd && code != OutCmd) {
        return refuse("unknown control code " + hexCode(code));
    }
    if (inLength != ControlInputLength(code))
        return refuse("control request " + hexCode(code) + " with " + std::to_string(inLength) + " input bytes");
    // Each accepted control request answers with this single zero byte.
    const std::vector<std::uint8_t> out{0};

    switch (code) {
    case StartCmd:
        // A second StartCmd between a command and its reply belongs to the exchange.
        if (phase_ != Phase::Reply) {
            // From any other phase StartCmd abandons what was under way, which is also how a
            // handle recovers after a refusal. ExtCmd is then needed again.
            dropExchange("a new exchange started");
            phase_ = Phase::Open;
            extSeen_ = false;
        }
        return RequestResult::done(out);

    case EndCmd:
        // Only a write whose data are complete is committed; EndCmd in the middle of the data
        // abandons it. A failed commit returns its own result and skips the move to Idle.
        if (phase_ == Phase::DataDone) {
            RequestResult committed = commitFile();
            if (!committed.ok())
                return committed;
        } else {
            dropExchange("the exchange ended");
        }
        phase_ = Phase::Idle;
        return RequestResult::done(out);

    case ExtCmd:
        if (phase_ != Phase::Open)
            return refuse("ExtCmd outside the start of an exchange");
        extSeen_ = true;
        return RequestResult::done(out);

    case InCmd:
        // The phase stays Replied, so InCmd can be repeated or followed by another command.
        if (phase_ != Phase::Replied || command_ != Command::Directory)
            return refuse("InCmd not after a Directory reply");
        return RequestResult::done(out);

    default:  // OutCmd
        if (phase_ != Phase::AwaitOutCmd)
            return refuse("OutCmd not after a Write file reply");
        phase_ = Phase::Data;
        return RequestResult::done(out);
    }
}

RequestResult Session::write(const std::uint8_t* data, std::size_t length) {
    switch (phase_) {
    case Phase::Open:
    case Phase::Replied: return startCommand(data, length);
    case Phase::CommandPieces:
        if (length != ShortPacketSize)
            return refuse("Write file command piece of " + std::to_string(length) + " bytes, expected 64");
        pieces_.insert(pieces_.end(), data, data + length);
        // startCommand stored the first piece, so the total includes it.
        if (pieces_.size() == LongPacketSize)
            return finishWriteFileCommand();
        return RequestResult::done();
    case Phase::Data:
    case Phase::DataDone: {
        std::string reason;
        // Data sent after the last piece still go to the receiver. If it rejects them, the
        // complete but uncommitted file is dropped too.
        if (!receiver_.accept(data, length, *writer_, reason))
            return refuse(writeName_ + ": " + reason);
        if (receiver_.complete())
            phase_ = Phase::DataDone;
        return RequestResult::done();
    }
    case Phase::Idle: return refuse("a write outside an exchange (no StartCmd)");
    case Phase::Reply: return refuse("a write before the reply of " + std::string(commandName(command_)) + " was read");
    case Phase::AwaitOutCmd: return refuse("Write file data before OutCmd");
    case Phase::Records:
    case Phase::FileData:
        return refuse("a write while " + std::string(commandName(command_)) + " data wait to be read");
    case Phase::Refused: break;
    }
    return refuse("a write in an exchange already refused");
}

RequestResult Session::read(std::size_t length) {
    switch (phase_) {
    case Phase::Reply: {
        if (length != ReplySize)
            return refuse("the reply of " + std::string(commandName(command_)) + " read as " + std::to_string(length) +
                          " bytes, expected 64");
        std::vector<std::uint8_t> reply = std::move(reply_);
        // A moved-from vector has unspecified contents, so it is emptied explicitly.
        reply_.clear();
        // Records is entered only with at least one record, so the first record read has something
        // to index. An empty listing goes straight to Replied.
        if (command_ == Command::Finish && !records_.empty())
            phase_ = Phase::Records;
        else if (command_ == Command::ReadFile)
            phase_ = Phase::FileData;
        else if (command_ == Command::WriteFile)
            phase_ = Phase::AwaitOutCmd;
        else
            phase_ = Phase::Replied;
        return RequestResult::done(std::move(reply));
    }
    case Phase::Records: {
        if (length != DirectoryRecordSize)
            return refuse("a directory record read as " + std::to_string(length) + " bytes, expected 640");
        const DirectoryRecord& record = records_[nextRecord_++];
        // record refers into records_, so its bytes are copied before the last read clears the
        // list.
        std::vector<std::uint8_t> bytes(record.begin(), record.end());
        if (nextRecord_ == records_.size()) {
            records_.clear();
            nextRecord_ = 0;
            phase_ = Phase::Replied;
        }
        return RequestResult::done(std::move(bytes));
    }
    case Phase::FileData: return streamFileData(length);
    default: return refuse("a read of " + std::to_string(length) + " bytes with nothing to deliver");
    }
}

RequestResult Session::streamFileData(std::size_t length) {
    // Comparing with what is left avoids adding a large length to the position.
    if (length > streamLength_ - streamPosition_)
        return refuse("a read of " + std::to_string(length) + " bytes past the end of the file's last cluster (" +
                      std::to_string(streamLength_ - streamPosition_) + " bytes left)");
    std::vector<std::uint8_t> bytes(length, 0);  // past the file's size: the zeros of its last cluster
    const std::uint64_t fileSize = reader_->size();
    // The loop stops at the file's size and leaves the rest zero. With a 5000-byte file in a
    // stream of 8192, reading 4096 bytes at position 4096 copies 904 and leaves 3192 zeros.
    for (std::size_t done = 0; done < length && streamPosition_ + done < fileSize;) {
        const std::uint64_t at = streamPosition_ + done;
        if (at >= readAheadFrom_ + readAhead_.size()) {
            // The refill is cut to what the file has left, so the reader is not asked for bytes
            // past its end. A 1,500,000-byte file read in sequence is fetched as 1,048,576 and
            // then 451,424 bytes.
            readAhead_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(ReadAheadBytes, fileSize - at)));
            readAheadFrom_ = at;
            std::string reason;
            if (!reader_->read(at, readAhead_.data(), readAhead_.size(), &reason))
                return refuse("Read file stopped after " + std::to_string(at) + " bytes: " + reason);
        }
        const auto from = static_cast<std::size_t>(at - readAheadFrom_);
        // A request that runs past the buffer takes what is there and goes round again for a
        // refill.
        const std::size_t take = std::min<std::size_t>(length - done, readAhead_.size() - from);
        std::copy_n(readAhead_.begin() + static_cast<std::ptrdiff_t>(from), take,
                    bytes.begin() + static_cast<std::ptrdiff_t>(done));
        done += take;
    }
    // The cut is capped at this read's length: leaving 100 bytes out of a 64-byte read delivers
    // none, and the other 36 are not carried over.
    if (shortenNextDataRead_ > 0) {
        // The player's position moves on as if the whole read had been delivered.
        bytes.resize(bytes.size() - std::min<std::size_t>(shortenNextDataRead_, bytes.size()));
        shortenNextDataRead_ = 0;
    }
    streamPosition_ += length;
    // The padding of the last cluster counts too. A caller that stops at the file's size stays in
    // FileData, and its next StartCmd or EndCmd logs the read as abandoned.
    if (streamPosition_ == streamLength_) {
        reader_.reset();
        readAhead_ = {};
        phase_ = Phase::Replied;
    }
    return RequestResult::done(std::move(bytes));
}

RequestResult Session::startCommand(const std::uint8_t* data, std::size_t length) {
    CommandHead head;
    std::string reason;
    if (!recognizeCommand(data, length, head, reason))
        return refuse(reason);
    const bool needsExt =
        head.command == Command::Erase || head.command == Command::ReadFile || head.command == Command::WriteFile;
    if (needsExt && !extSeen_)
        return refuse(std::string(commandName(head.command)) + " without ExtCmd after StartCmd");
    // Checked for each command, since the card may have been ejected after the previous one. The
    // internal volume exists as long as the player does, so only the card can be missing.
    if (head.memory && !host_.volume(*head.memory))
        return refuse(std::string(commandName(head.command)) + " for the card, but no card is inserted");
    // Finish reports on the command before it, so any other command discards the old context. A
    // command refused above leaves it in place.
    if (head.command != Command::Finish)
        finish_.reset();
    command_ = head.command;
    memory_ = head.memory;

    switch (head.command) {
    case Command::Identify: return identify();
    case Command::Directory: return directory(*head.memory);
    case Command::Finish: return finish();
    case Command::Format: return format(*head.memory);
    case Command::Erase: return erase(*head.memory, data);
    case Command::ReadFile: return readFile(*head.memory, data);
    case Command::WriteFile:
        // Only the start of the packet is here, so there is no reply yet; write gathers the rest
        // and then calls finishWriteFileCommand.
        pieces_.assign(data, data + length);
        phase_ = Phase::CommandPieces;
        return RequestResult::done();
    }
    return refuse("unknown command");
}

// Success here means only that the packet was taken. The next read delivers reply_, which is not
// filled here, and uses the command stored now to choose the phase after it.
RequestResult Session::replyWith(Command command, std::optional<Memory> memory) {
    command_ = command;
    memory_ = memory;
    phase_ = Phase::Reply;
    return RequestResult::done();
}

}  // namespace playersim

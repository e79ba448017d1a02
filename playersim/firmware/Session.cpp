#include "playersim/firmware/Session.h"

#include "playersim/firmware/ControlRequests.h"
#include "playersim/firmware/Utf16Text.h"

#include <algorithm>
#include <cstdio>

namespace playersim {

namespace {

void putBigEndian(std::uint8_t* p, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        p[i] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

std::string hexCode(std::uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", code);
    return text;
}

std::uint32_t clamp32(std::uint64_t v) { return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v); }

// The exponent k of a cluster of 2^k x 512 bytes.
std::uint8_t clusterExponent(std::uint32_t clusterBytes) {
    std::uint8_t k = 0;
    while ((512u << k) < clusterBytes)
        ++k;
    return k;
}

// The cluster size an exponent stands for; a damaged exponent is capped so that the
// arithmetic stays in range.
std::uint64_t clusterOfExponent(std::uint8_t k) { return 512ull << std::min<unsigned>(k, 40); }

std::uint16_t foldAscii(std::uint16_t unit) {
    return unit >= 'a' && unit <= 'z' ? static_cast<std::uint16_t>(unit - 'a' + 'A') : unit;
}

bool sameLongName(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](auto x, auto y) { return foldAscii(x) == foldAscii(y); });
}

std::string describeFile(const std::uint8_t* shortName, const std::vector<std::uint16_t>& longName) {
    std::string text = shortNameText(shortName);
    if (!longName.empty())
        text += " \"" + utf16ToUtf8(longName) + "\"";
    return text;
}

// A record that stands for no file, delivered after the real ones when the listing is
// made to announce more records than there are files.
DirectoryRecord fillerRecord(std::size_t number) {
    FatFileInfo info;
    char name[12];
    std::snprintf(name, sizeof(name), "X%07zuBIN", number % 10000000);
    std::copy(name, name + 11, info.shortEntry.begin());
    info.shortEntry[11] = 0x20;
    return buildDirectoryRecord(info);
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

RequestResult Session::refuse(const std::string& reason) {
    host_.log(prefix(std::nullopt) + "refused: " + reason);
    dropExchange("refused");
    phase_ = Phase::Refused;
    return RequestResult::failed();
}

void Session::dropExchange(const char* how) {
    {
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
    fileBytes_.clear();
    streamLength_ = streamPosition_ = 0;
    receiver_ = DataReceiver();
}

void Session::loseMemory(Memory memory) {
    const bool holds = writing(memory) || (memory_ == memory && phase_ != Phase::Idle && phase_ != Phase::Refused);
    if (finish_ && finish_->memory == memory)
        finish_.reset();
    if (!holds)
        return;
    dropExchange("the memory went away");
    phase_ = Phase::Refused;
}

RequestResult Session::control(std::uint32_t code, const std::uint8_t* in, std::size_t inLength) {
    (void)in;  // the input bytes carry nothing the player uses
    if (code != StartCmd && code != EndCmd && code != ExtCmd && code != InCmd && code != OutCmd) {
        return refuse("unknown control code " + hexCode(code));
    }
    if (inLength != ControlInputLength(code))
        return refuse("control request " + hexCode(code) + " with " + std::to_string(inLength) + " input bytes");
    const std::vector<std::uint8_t> out{0};

    switch (code) {
    case StartCmd:
        // A second StartCmd between a command and its reply belongs to the exchange.
        if (phase_ != Phase::Reply) {
            dropExchange("a new exchange started");
            phase_ = Phase::Open;
            extSeen_ = false;
        }
        return RequestResult::done(out);

    case EndCmd:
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
    case Phase::Replied:
        return startCommand(data, length);
    case Phase::CommandPieces:
        if (length != ShortPacketSize)
            return refuse("Write file command piece of " + std::to_string(length) + " bytes, expected 64");
        pieces_.insert(pieces_.end(), data, data + length);
        if (pieces_.size() == LongPacketSize)
            return finishWriteFileCommand();
        return RequestResult::done();
    case Phase::Data:
    case Phase::DataDone: {
        std::string reason;
        if (!receiver_.accept(data, length, *writer_, reason))
            return refuse(writeName_ + ": " + reason);
        if (receiver_.complete())
            phase_ = Phase::DataDone;
        return RequestResult::done();
    }
    case Phase::Idle:
        return refuse("a write outside an exchange (no StartCmd)");
    case Phase::Reply:
        return refuse("a write before the reply of " + std::string(commandName(command_)) + " was read");
    case Phase::AwaitOutCmd:
        return refuse("Write file data before OutCmd");
    case Phase::Records:
    case Phase::FileData:
        return refuse("a write while " + std::string(commandName(command_)) + " data wait to be read");
    case Phase::Refused:
        break;
    }
    return refuse("a write in an exchange already refused");
}

RequestResult Session::read(std::size_t length) {
    switch (phase_) {
    case Phase::Reply: {
        if (length != ReplySize)
            return refuse("the reply of " + std::string(commandName(command_)) + " read as " +
                          std::to_string(length) + " bytes, expected 64");
        std::vector<std::uint8_t> reply = std::move(reply_);
        reply_.clear();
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
        std::vector<std::uint8_t> bytes(record.begin(), record.end());
        if (nextRecord_ == records_.size()) {
            records_.clear();
            nextRecord_ = 0;
            phase_ = Phase::Replied;
        }
        return RequestResult::done(std::move(bytes));
    }
    case Phase::FileData: {
        if (length > streamLength_ - streamPosition_)
            return refuse("a read of " + std::to_string(length) + " bytes past the end of the file's last cluster (" +
                          std::to_string(streamLength_ - streamPosition_) + " bytes left)");
        std::vector<std::uint8_t> bytes(length, 0);
        if (streamPosition_ < fileBytes_.size()) {
            const std::size_t from = static_cast<std::size_t>(streamPosition_);
            const std::size_t take = std::min(length, fileBytes_.size() - from);
            std::copy_n(fileBytes_.begin() + static_cast<std::ptrdiff_t>(from), take, bytes.begin());
        }
        streamPosition_ += length;
        if (streamPosition_ == streamLength_) {
            fileBytes_.clear();
            phase_ = Phase::Replied;
        }
        return RequestResult::done(std::move(bytes));
    }
    default:
        return refuse("a read of " + std::to_string(length) + " bytes with nothing to deliver");
    }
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
    if (head.memory && !host_.volume(*head.memory))
        return refuse(std::string(commandName(head.command)) + " for the card, but no card is inserted");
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
        pieces_.assign(data, data + length);
        phase_ = Phase::CommandPieces;
        return RequestResult::done();
    }
    return refuse("unknown command");
}

RequestResult Session::replyWith(Command command, std::optional<Memory> memory) {
    command_ = command;
    memory_ = memory;
    phase_ = Phase::Reply;
    return RequestResult::done();
}

RequestResult Session::identify() {
    reply_.assign(ReplySize, 0);
    reply_[4] = host_.presenceMask();
    host_.log(prefix(std::nullopt) + "identify: memories " + std::to_string(reply_[4]));
    return replyWith(Command::Identify, std::nullopt);
}

RequestResult Session::directory(Memory memory) {
    const FatVolume& volume = *host_.volume(memory);
    std::vector<DirectoryRecord> records;
    for (const FatFileInfo& file : volume.list())
        records.push_back(buildDirectoryRecord(file));
    const std::size_t files = records.size();

    std::uint32_t v = static_cast<std::uint32_t>(8 + 32 * files);
    std::string damage;
    if (auto c = host_.takeCorruption({CorruptionKind::DirectoryCount, CorruptionKind::ManyRecords})) {
        if (c->kind == CorruptionKind::ManyRecords) {
            const std::size_t announced = std::min<std::size_t>(c->value.value_or(300), (0xFFFF - 8) / 32);
            for (std::size_t i = files; i < announced; ++i)
                records.push_back(fillerRecord(i + 1));
            v = static_cast<std::uint32_t>(8 + 32 * announced);
        } else {
            v = c->value.value_or(v + 32) & 0xFFFF;
        }
        damage = " (damaged: " + describe(*c) + ")";
    }
    reply_.assign(ReplySize, 0);
    putBigEndian(reply_.data() + 6, v, 2);
    host_.log(prefix(memory) + "directory of " + std::to_string(files) + " files, V = " + std::to_string(v) + damage);
    finish_ = FinishContext{memory, std::move(records)};
    return replyWith(Command::Directory, memory);
}

RequestResult Session::finish() {
    if (!finish_)
        return refuse("Finish without a Directory, Erase or Format before it");
    FatVolume* volume = host_.volume(finish_->memory);
    if (!volume)
        return refuse("Finish for the card, but no card is inserted");
    reply_.assign(ReplySize, 0);
    putBigEndian(reply_.data(), clamp32(volume->totalBytes()), 4);
    putBigEndian(reply_.data() + 4, clamp32(volume->freeBytes()), 4);
    records_ = std::move(finish_->records);
    nextRecord_ = 0;
    const Memory memory = finish_->memory;
    finish_.reset();
    host_.log(prefix(memory) + "finish: total " + std::to_string(volume->totalBytes()) + ", free " +
              std::to_string(volume->freeBytes()) +
              (records_.empty() ? std::string() : ", " + std::to_string(records_.size()) + " records follow"));
    return replyWith(Command::Finish, memory);
}

RequestResult Session::format(Memory memory) {
    if (host_.writeInProgress(memory, this))
        return refuse("Format while another handle writes a file to the " + std::string(memoryName(memory)) +
                      " memory");
    std::string error;
    if (!host_.volume(memory)->reformat(&error))
        return refuse("Format failed: " + error);
    host_.log(prefix(memory) + "formatted (" + std::to_string(host_.volume(memory)->totalBytes()) + " bytes free)");
    reply_.assign(ReplySize, 0);
    finish_ = FinishContext{memory, {}};
    return replyWith(Command::Format, memory);
}

RequestResult Session::erase(Memory memory, const std::uint8_t* packet) {
    NamedFile named;
    std::string reason;
    if (!parseNamedCommand(packet, Command::Erase, named, reason))
        return refuse(reason);
    FatVolume& volume = *host_.volume(memory);
    const std::string what = describeFile(named.shortName.data(), named.longName);
    const auto index = volume.find(named.shortName, named.longName);
    if (!index)
        return refuse("Erase: no file " + what + " on the " + std::string(memoryName(memory)) + " memory");
    if (host_.writeInProgress(memory, this))
        return refuse("Erase while another handle writes a file to the " + std::string(memoryName(memory)) +
                      " memory");
    if (!volume.erase(*index, &reason))
        return refuse("Erase of " + what + " failed: " + reason);
    host_.log(prefix(memory) + "erased " + what);
    reply_.assign(ReplySize, 0);
    finish_ = FinishContext{memory, {}};
    return replyWith(Command::Erase, memory);
}

RequestResult Session::readFile(Memory memory, const std::uint8_t* packet) {
    NamedFile named;
    std::string reason;
    if (!parseNamedCommand(packet, Command::ReadFile, named, reason))
        return refuse(reason);
    const FatVolume& volume = *host_.volume(memory);
    const std::string what = describeFile(named.shortName.data(), named.longName);
    const auto index = volume.find(named.shortName, named.longName);
    if (!index)
        return refuse("Read file: no file " + what + " on the " + std::string(memoryName(memory)) + " memory");
    std::vector<std::uint8_t> bytes;
    if (!volume.readFile(*index, bytes, &reason))
        return refuse("Read file of " + what + " failed: " + reason);

    // Reply: n = 9, so the size stands at bytes 6 to 9 and the cluster exponent at 10.
    std::uint8_t n = 9;
    std::uint8_t k = clusterExponent(volume.clusterBytes());
    std::string damage;
    if (auto c = host_.takeCorruption({CorruptionKind::ClusterExponent, CorruptionKind::ReadLengthByte})) {
        if (c->kind == CorruptionKind::ClusterExponent)
            k = static_cast<std::uint8_t>(c->value.value_or(0));
        else
            n = static_cast<std::uint8_t>(c->value.value_or(63));
        damage = " (damaged: " + describe(*c) + ")";
    }
    const auto size = static_cast<std::uint32_t>(bytes.size());
    reply_.assign(ReplySize, 0);
    reply_[2] = n;
    putBigEndian(reply_.data() + 6, size, 4);
    reply_[10] = k;
    fileBytes_ = std::move(bytes);
    streamLength_ = readStreamLength(size, clusterOfExponent(k));
    streamPosition_ = 0;
    host_.log(prefix(memory) + "read " + what + ", " + std::to_string(size) + " bytes, " +
              std::to_string(streamLength_) + " bytes with the cluster fill" + damage);
    return replyWith(Command::ReadFile, memory);
}

RequestResult Session::finishWriteFileCommand() {
    WriteFileRequest request;
    std::string reason;
    if (!parseWriteFileCommand(pieces_.data(), request, reason))
        return refuse(reason);
    pieces_.clear();
    const Memory memory = request.memory;
    FatVolume* volume = host_.volume(memory);
    if (!volume)
        return refuse("Write file for the card, but no card is inserted");
    const FatNewFile& file = request.file;
    const std::string what = describeFile(file.shortName.data(), file.longName);

    if (file.longName.size() > MaxRecordNameUnits)
        return refuse("Write file " + what + ": a long name of " + std::to_string(file.longName.size()) +
                      " units is longer than a directory record carries (" + std::to_string(MaxRecordNameUnits) + ")");
    const std::vector<FatFileInfo> files = volume->list();
    if (files.size() >= MaxFilesPerMemory)
        return refuse("Write file " + what + ": the memory already holds " + std::to_string(files.size()) + " files");
    for (const FatFileInfo& existing : files)
        if (sameLongName(existing.longName, file.longName))
            return refuse("Write file " + what + ": a file of that name exists");
    if (host_.writeInProgress(memory, this))
        return refuse("Write file " + what + " while another handle writes a file to the " +
                      std::string(memoryName(memory)) + " memory");

    writer_ = volume->beginFile(file, &reason);
    if (!writer_)
        return refuse("Write file " + what + " (" + std::to_string(file.size) + " bytes): " + reason);
    writeMemory_ = memory;
    writeName_ = what;
    writeLongName_ = file.longName;

    std::uint8_t k = clusterExponent(volume->clusterBytes());
    std::string damage;
    if (auto c = host_.takeCorruption({CorruptionKind::ClusterExponent})) {
        k = static_cast<std::uint8_t>(c->value.value_or(0));
        damage = " (damaged: " + describe(*c) + ")";
    }
    // The data come in the form this exponent gives, whatever the volume's own.
    receiver_ = DataReceiver(planWriteData(memory, file.size, clusterOfExponent(k)), file.size);
    reply_.assign(ReplySize, 0);
    reply_[9] = k;
    host_.log(prefix(memory) + "write " + what + ", " + std::to_string(file.size) + " bytes" +
              (request.vbr ? ", VBR" : "") + ", cluster exponent " + std::to_string(k) + damage);
    return replyWith(Command::WriteFile, memory);
}

RequestResult Session::commitFile() {
    std::string reason;
    if (!writer_->commit(&reason))
        return refuse(writeName_ + " could not be created: " + reason);
    // The volume may have made the short name valid and unique: log the one it stored.
    std::string stored = writeName_;
    if (const FatVolume* volume = host_.volume(writeMemory_))
        for (const FatFileInfo& f : volume->list())
            if (!writeLongName_.empty() && f.longName == writeLongName_)
                stored = describeFile(f.shortEntry.data(), f.longName);
    host_.log(prefix(writeMemory_) + "created " + stored + ", " + std::to_string(receiver_.fileBytesReceived()) +
              " bytes");
    writer_.reset();
    writeName_.clear();
    writeLongName_.clear();
    receiver_ = DataReceiver();
    return RequestResult::done();
}

}  // namespace playersim

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The protocol state machine of one open handle. An exchange begins with StartCmd and
// ends with EndCmd; between them a command packet is written, its 64-byte reply read,
// and any data read or written in the form the command fixes. Anything out of order or
// malformed fails its request, logs one line with the reason, and refuses the rest of
// the exchange until the next StartCmd or EndCmd.

#include "playersim/fat/FatVolume.h"
#include "playersim/firmware/CommandPackets.h"
#include "playersim/firmware/DataReceiver.h"
#include "playersim/firmware/DirectoryRecord.h"
#include "playersim/firmware/Faults.h"
#include "playersim/firmware/PlayerOptions.h"
#include "playersim/firmware/RequestResult.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace playersim {

class Session;

// What a session needs of the player around it.
class FirmwareHost {
public:
    virtual FatVolume* volume(Memory memory) = 0;
    virtual std::uint8_t presenceMask() const = 0;
    virtual void log(const std::string& line) = 0;
    // Takes the first pending reply corruption of one of `kinds`, if any.
    virtual std::optional<Corruption> takeCorruption(std::initializer_list<CorruptionKind> kinds) = 0;
    // Another session is writing a file to `memory`.
    virtual bool writeInProgress(Memory memory, const Session* except) const = 0;

protected:
    ~FirmwareHost() = default;
};

// The most files a memory takes: a listing carries no more.
constexpr std::size_t MaxFilesPerMemory = 255;
// How much of a file a Read file takes from the image at a time.
constexpr std::size_t ReadAheadBytes = 1 << 20;

class Session {
public:
    Session(FirmwareHost& host, unsigned id);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    RequestResult control(std::uint32_t code, const std::uint8_t* in, std::size_t inLength);
    RequestResult write(const std::uint8_t* data, std::size_t length);
    RequestResult read(std::size_t length);

    // Gives up what the exchange holds of `memory` (the card was taken out): the rest of
    // the exchange is refused.
    void loseMemory(Memory memory);
    bool writing(Memory memory) const { return writer_ && writeMemory_ == memory; }

private:
    enum class Phase {
        Idle,           // no exchange
        Open,           // StartCmd seen, a command may follow
        CommandPieces,  // the Write file command arrives in 64-byte pieces
        Reply,          // a 64-byte reply waits to be read
        Replied,        // reply read: another command, InCmd after Directory, or EndCmd
        Records,        // directory records wait to be read
        FileData,       // a file's bytes and the rest of its last cluster wait to be read
        AwaitOutCmd,    // Write file replied; OutCmd comes before the data
        Data,           // the data phase of a Write file
        DataDone,       // every piece arrived; EndCmd creates the file
        Refused,        // the exchange was refused
    };

    // What a Finish in this session reports on, left by Directory, Erase or Format.
    struct FinishContext {
        Memory memory;
        std::vector<DirectoryRecord> records;  // a listing's records, delivered after Finish
    };

    RequestResult refuse(const std::string& reason);
    RequestResult replyWith(Command command, std::optional<Memory> memory);
    void dropExchange(const char* how);
    std::string prefix(std::optional<Memory> memory) const;

    RequestResult startCommand(const std::uint8_t* data, std::size_t length);
    RequestResult finishWriteFileCommand();
    RequestResult commitFile();

    RequestResult identify();
    RequestResult directory(Memory memory);
    RequestResult finish();
    RequestResult format(Memory memory);
    RequestResult erase(Memory memory, const std::uint8_t* packet);
    RequestResult readFile(Memory memory, const std::uint8_t* packet);
    RequestResult streamFileData(std::size_t length);

    FirmwareHost& host_;
    unsigned id_;
    Phase phase_ = Phase::Idle;
    bool extSeen_ = false;
    Command command_ = Command::Identify;  // the command whose reply or data are under way
    std::optional<Memory> memory_;         // and the memory it acts on
    std::vector<std::uint8_t> reply_;
    std::vector<std::uint8_t> pieces_;
    std::optional<FinishContext> finish_;
    std::vector<DirectoryRecord> records_;
    std::size_t nextRecord_ = 0;
    // A Read file streams the file from the image through a read-ahead buffer.
    std::unique_ptr<FatFileReader> reader_;
    std::vector<std::uint8_t> readAhead_;
    std::uint64_t readAheadFrom_ = 0;  // file offset of readAhead_[0]
    std::uint64_t streamLength_ = 0;
    std::uint64_t streamPosition_ = 0;
    std::uint32_t shortenNextDataRead_ = 0;  // bytes the next file-data read leaves out (a fault)
    std::unique_ptr<FatFileWriter> writer_;
    Memory writeMemory_ = Memory::Internal;
    std::string writeName_;
    std::vector<std::uint16_t> writeLongName_;
    DataReceiver receiver_;
};

}  // namespace playersim

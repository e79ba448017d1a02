// SPDX-License-Identifier: GPL-3.0-or-later
// The commands a session carries out once their packet is in: each sets up its reply
// (and the records, file bytes or data plan that follow it) or refuses.

#include "playersim/firmware/Session.h"

#include "platform/ByteOrder.h"
#include "playersim/firmware/Utf16Text.h"

#include <algorithm>
#include <cstdio>

namespace playersim {

namespace {

namespace replies = playerlink::replies;

// The Read file reply's n: the size then stands at bytes 6 to 9 and the exponent at 10.
constexpr std::uint8_t ReadReplyLength = 9;

// Larger values saturate instead of wrapping: 5 GiB is reported as 0xFFFFFFFF, where a plain cast
// would leave 1 GiB.
std::uint32_t clamp32(std::uint64_t v) { return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v); }

// The exponent k of a cluster of 2^k x 512 bytes.
std::uint8_t clusterExponent(std::uint32_t clusterBytes) {
    // Counts the doublings from 512 up to the cluster size: 16384 is 512 shifted by 5, so k is 5.
    // A size of 512 or less gives 0, and one that is not a power of two is rounded up to the next.
    std::uint8_t k = 0;
    while ((512u << k) < clusterBytes)
        ++k;
    return k;
}

// The cluster size an exponent stands for; a damaged exponent is capped so that the
// arithmetic stays in range.
std::uint64_t clusterOfExponent(std::uint8_t k) { return 512ull << std::min<unsigned>(k, 40); }

// Gives log lines and refusals one form for a file: the short name, then the long name in quotes
// when there is one.
std::string describeFile(const std::uint8_t* shortName, const std::vector<std::uint16_t>& longName) {
    std::string text = shortNameText(shortName);
    if (!longName.empty())
        text += " \"" + utf16ToUtf8(longName) + "\"";
    return text;
}

// A record that stands for no file, delivered after the real ones when the listing is
// made to announce more records than there are files.
DirectoryRecord fillerRecord(std::size_t number) {
    // The modulo keeps the number to seven digits, so the text is 11 characters and its terminator
    // and fills name exactly: number 5 gives X0000005BIN. Only the 11 characters are copied; the
    // byte after them is the FAT attribute byte, where 0x20 marks an ordinary archive file.
    FatFileInfo info;
    char name[12];
    std::snprintf(name, sizeof(name), "X%07zuBIN", number % 10000000);
    std::copy(name, name + 11, info.shortEntry.begin());
    info.shortEntry[11] = 0x20;
    return buildDirectoryRecord(info);
}

}  // namespace

// Concerns no single memory, so both the log prefix and the reply are given nullopt. The log reads
// the mask back from the reply, so the two cannot differ.
RequestResult Session::identify() {
    reply_.assign(ReplySize, 0);
    reply_[replies::PresenceMaskAt] = host_.presenceMask();
    host_.log(prefix(std::nullopt) + "identify: memories " + std::to_string(reply_[replies::PresenceMaskAt]));
    return replyWith(Command::Identify, std::nullopt);
}

// Answers with the announced span alone and parks the records in finish_; they become deliverable
// when finish() moves them to records_. The memory must be present, because the volume pointer is
// dereferenced without a test.
RequestResult Session::directory(Memory memory) {
    const FatVolume& volume = *host_.volume(memory);
    std::vector<DirectoryRecord> records;
    for (const FatFileInfo& file : volume.list())
        records.push_back(buildDirectoryRecord(file));
    const std::size_t files = records.size();

    // V grows by a fixed amount with each record on top of a base, so the client can work out the
    // record count from it.
    std::uint32_t v = static_cast<std::uint32_t>(replies::RecordSpanBase + replies::RecordSpanPerRecord * files);
    std::string damage;
    // Asks only for the two kinds of damage that change a directory reply.
    if (auto c = host_.takeCorruption({CorruptionKind::DirectoryCount, CorruptionKind::ManyRecords})) {
        if (c->kind == CorruptionKind::ManyRecords) {
            // The cap is the largest count whose V still fits in the 16-bit field. With 3 files
            // and the default of 300, fillers 4 to 300 are added; with a value below the number of
            // files no filler is added, and V announces fewer records than are kept.
            const std::size_t announced = std::min<std::size_t>(
                c->value.value_or(300), (0xFFFF - replies::RecordSpanBase) / replies::RecordSpanPerRecord);
            for (std::size_t i = files; i < announced; ++i)
                records.push_back(fillerRecord(i + 1));
            v = static_cast<std::uint32_t>(replies::RecordSpanBase + replies::RecordSpanPerRecord * announced);
        } else {
            // Here the records stay as they are and only V is wrong: by 32 when no value was
            // given, otherwise the given value cut to 16 bits, so 65537 becomes 1.
            v = c->value.value_or(v + 32) & 0xFFFF;
        }
        damage = " (damaged: " + describe(*c) + ")";
    }
    reply_.assign(ReplySize, 0);
    platform::storeBigEndian16(reply_.data() + replies::RecordSpanAt, v);
    host_.log(prefix(memory) + "directory of " + std::to_string(files) + " files, V = " + std::to_string(v) + damage);
    // Replaces whatever an earlier Directory, Erase or Format had left for Finish.
    finish_ = FinishContext{memory, std::move(records)};
    return replyWith(Command::Directory, memory);
}

// Second half of Directory, Erase and Format: reports the sizes of the memory they named and
// releases the records they left. After Erase and Format that list is empty, so the reply stands
// alone.
RequestResult Session::finish() {
    if (!finish_)
        return refuse("Finish without a Directory, Erase or Format before it");
    // The volume is looked up anew because the card can have gone since the command that set
    // finish_.
    FatVolume* volume = host_.volume(finish_->memory);
    if (!volume)
        return refuse("Finish for the card, but no card is inserted");
    reply_.assign(ReplySize, 0);
    platform::storeBigEndian32(reply_.data() + replies::TotalBytesAt, clamp32(volume->totalBytes()));
    platform::storeBigEndian32(reply_.data() + replies::FreeBytesAt, clamp32(volume->freeBytes()));
    // The records must be moved out, and the memory copied, before finish_ is reset, since the log
    // and the reply below still need them. nextRecord_ goes back to 0 so that delivery starts with
    // the first record.
    records_ = std::move(finish_->records);
    nextRecord_ = 0;
    const Memory memory = finish_->memory;
    finish_.reset();
    host_.log(prefix(memory) + "finish: total " + std::to_string(volume->totalBytes()) + ", free " +
              std::to_string(volume->freeBytes()) +
              (records_.empty() ? std::string() : ", " + std::to_string(records_.size()) + " records follow"));
    return replyWith(Command::Finish, memory);
}

// Refuses before anything is changed while another handle is writing, as reformatting would pull
// the volume from under that file. On success it leaves an empty record list for Finish.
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

// Works from checks to change: the packet is parsed, the file found and the other handles asked
// before the volume is touched, so a refusal up to there leaves the memory as it was.
RequestResult Session::erase(Memory memory, const std::uint8_t* packet) {
    NamedFile named;
    std::string reason;
    if (!parseNamedCommand(packet, Command::Erase, named, reason))
        return refuse(reason);
    FatVolume& volume = *host_.volume(memory);
    const std::string what = describeFile(named.shortName.data(), named.longName);
    // The index belongs to the volume's present state, so nothing may add or remove files between
    // this lookup and the erase.
    const auto index = volume.find(named.shortName, named.longName);
    if (!index)
        return refuse("Erase: no file " + what + " on the " + std::string(memoryName(memory)) + " memory");
    if (host_.writeInProgress(memory, this))
        return refuse("Erase while another handle writes a file to the " + std::string(memoryName(memory)) + " memory");
    if (!volume.erase(*index, &reason))
        return refuse("Erase of " + what + " failed: " + reason);
    host_.log(prefix(memory) + "erased " + what);
    reply_.assign(ReplySize, 0);
    finish_ = FinishContext{memory, {}};
    return replyWith(Command::Erase, memory);
}

// Sets up both the reply and the stream that later data reads draw from. The file is found and
// opened before a pending corruption is taken, so a refused read does not use the damage up.
RequestResult Session::readFile(Memory memory, const std::uint8_t* packet) {
    NamedFile named;
    std::string reason;
    if (!parseNamedCommand(packet, Command::ReadFile, named, reason))
        return refuse(reason);
    FatVolume& volume = *host_.volume(memory);
    const std::string what = describeFile(named.shortName.data(), named.longName);
    const auto index = volume.find(named.shortName, named.longName);
    if (!index)
        return refuse("Read file: no file " + what + " on the " + std::string(memoryName(memory)) + " memory");
    std::unique_ptr<FatFileReader> reader = volume.openFile(*index, &reason);
    if (!reader)
        return refuse("Read file of " + what + " failed: " + reason);

    std::uint8_t n = ReadReplyLength;
    std::uint8_t k = clusterExponent(volume.clusterBytes());
    std::string damage;
    // One of the two fields is damaged, not both. Without a value the exponent becomes 0, which
    // means 512-byte clusters, and n becomes 63. A given value keeps only its low 8 bits, so 256
    // acts as 0.
    if (auto c = host_.takeCorruption({CorruptionKind::ClusterExponent, CorruptionKind::ReadLengthByte})) {
        if (c->kind == CorruptionKind::ClusterExponent)
            k = static_cast<std::uint8_t>(c->value.value_or(0));
        else
            n = static_cast<std::uint8_t>(c->value.value_or(63));
        damage = " (damaged: " + describe(*c) + ")";
    }
    // Cleared first so that a shortening left from an earlier read cannot hit this one. The
    // separate request lets one read carry both a damaged reply and a short first data read.
    shortenNextDataRead_ = 0;
    if (auto c = host_.takeCorruption({CorruptionKind::ShortData})) {
        shortenNextDataRead_ = c->value.value_or(2048);
        damage += " (its first data read damaged: " + describe(*c) + ")";
    }
    // Taken while the local reader still owns the file; it is moved into reader_ further down.
    const std::uint32_t size = reader->size();
    reply_.assign(ReplySize, 0);
    // A damaged n moves where the client looks, not where the fields stand.
    reply_[replies::ReadLengthAt] = n;
    platform::storeBigEndian32(reply_.data() + replies::readSizeAt(ReadReplyLength), size);
    reply_[replies::readExponentAt(ReadReplyLength)] = k;
    reader_ = std::move(reader);
    // Bytes buffered from a previously read file would otherwise be served as part of this one.
    readAhead_.clear();
    readAheadFrom_ = 0;
    // Uses the exponent as sent, damaged or not, so that the stream has the length the reply leads
    // the client to expect. On a volume with 16 KiB clusters k is normally 5; damaged to 0, the
    // length is worked out with 512-byte clusters.
    streamLength_ = readStreamLength(size, clusterOfExponent(k));
    streamPosition_ = 0;
    host_.log(prefix(memory) + "read " + what + ", " + std::to_string(size) + " bytes, " +
              std::to_string(streamLength_) + " bytes with the cluster fill" + damage);
    return replyWith(Command::ReadFile, memory);
}

// Runs once the pieces of the command are gathered in pieces_. Every refusal comes before the
// reply is built, and the state that commitFile() needs is stored only after the volume has
// accepted the file.
RequestResult Session::finishWriteFileCommand() {
    WriteFileRequest request;
    std::string reason;
    if (!parseWriteFileCommand(pieces_.data(), request, reason))
        return refuse(reason);
    // From here on only the parsed request is used, so the gathered bytes can go before the checks
    // that may still refuse.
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
    // The limit counts the files already there: with one fewer than MaxFilesPerMemory the new file
    // is still accepted and fills the last place.
    const std::vector<FatFileInfo> files = volume->list();
    if (files.size() >= MaxFilesPerMemory)
        return refuse("Write file " + what + ": the memory already holds " + std::to_string(files.size()) + " files");
    if (host_.writeInProgress(memory, this))
        return refuse("Write file " + what + " while another handle writes a file to the " +
                      std::string(memoryName(memory)) + " memory");

    // A name some file already goes by, as its long or its short name, is refused by the
    // volume itself (beginFile), so that every name leads to one file.
    writer_ = volume->beginFile(file, &reason);
    // This is the last refusal, and it comes before the corruption is taken, so a write the volume
    // turns down leaves pending damage for a later one.
    if (!writer_)
        return refuse("Write file " + what + " (" + std::to_string(file.size) + " bytes): " + reason);
    // Kept for commitFile(), which runs after the data have arrived, when the request is gone.
    writeMemory_ = memory;
    writeName_ = what;
    writeLongName_ = file.longName;

    // An undamaged exponent leads back to the volume's own size: 32 KiB gives 6, and 512 shifted
    // by 6 is 32 KiB again. Damage without a value gives 0, hence a plan for 512-byte clusters.
    std::uint8_t k = clusterExponent(volume->clusterBytes());
    std::string damage;
    if (auto c = host_.takeCorruption({CorruptionKind::ClusterExponent})) {
        k = static_cast<std::uint8_t>(c->value.value_or(0));
        damage = " (damaged: " + describe(*c) + ")";
    }
    // The data come in the form this exponent gives, whatever the volume's own.
    receiver_ = DataReceiver(planWriteData(memory, file.size, clusterOfExponent(k)), file.size);
    reply_.assign(ReplySize, 0);
    reply_[replies::WriteExponentAt] = k;
    host_.log(prefix(memory) + "write " + what + ", " + std::to_string(file.size) + " bytes" +
              (request.vbr ? ", VBR" : "") + ", cluster exponent " + std::to_string(k) + damage);
    return replyWith(Command::WriteFile, memory);
}

// Ends what finishWriteFileCommand() began, so writer_ must be set. No reply is built here; that
// command's reply was set up before the data came.
RequestResult Session::commitFile() {
    std::string reason;
    if (!writer_->commit(&reason))
        return refuse(writeName_ + " could not be created: " + reason);
    // The volume may have made the short name valid and unique: log the one it stored.
    std::string stored = writeName_;
    // Only a file with a long name can be recognised again, by the same UTF-16 units. Without one,
    // or when the volume is no longer there, the log shows the name as it was requested.
    if (const FatVolume* volume = host_.volume(writeMemory_))
        for (const FatFileInfo& f : volume->list())
            if (!writeLongName_.empty() && f.longName == writeLongName_)
                stored = describeFile(f.shortEntry.data(), f.longName);
    host_.log(prefix(writeMemory_) + "created " + stored + ", " + std::to_string(receiver_.fileBytesReceived()) +
              " bytes");
    // The write state is dropped last because the log line above still reads the names and the
    // received byte count.
    writer_.reset();
    writeName_.clear();
    writeLongName_.clear();
    receiver_ = DataReceiver();
    return RequestResult::done();
}

}  // namespace playersim

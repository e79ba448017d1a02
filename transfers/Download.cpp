// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/Download.h"

#include "platform/ScopeExit.h"
#include "playerfiles/DirectoryRecord.h"
#include "playerfiles/RefreshRoot.h"
#include "transfers/ClusterReply.h"
#include "transfers/DownloadDataPhase.h"
#include "transfers/DownloadNames.h"
#include "transfers/DownloadSource.h"
#include "transfers/NameText.h"
#include "transfers/OverSizeCheck.h"
#include "transfers/PcFile.h"
#include "transfers/TransferProgress.h"
#include "transfers/TransferRun.h"
#include "transfers/WmaBitRate.h"
#include "transfers/WriteFileCommand.h"
#include "transfers/WriteFileSource.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

namespace transfers {

using playerfiles::FileResult;
using playerfiles::fillIn;
using playerfiles::MessageIcon;
using playerfiles::Outcome;
using playerfiles::PaneState;

namespace {

// "2.8 MB": a free space as the reasons give it.
std::string megabytesText(std::uint32_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

constexpr std::uint64_t SpaceRounding = 16384;
constexpr std::uint64_t SpaceReserve = 49152;
constexpr int MinWmaBitRate = 64;
constexpr int MaxWmaBitRate = 192;
constexpr std::uint32_t CommandPieceBytes = 64;
constexpr std::uint32_t CancelListingWaitMs = 1000;

// What the download wrote for one file whose command was sent: the entry of the player
// file table and the row it shows after a cancel.
struct SentFile {
    std::string name;  // the name it was sent under
    std::uint32_t size = 0;
    std::string shortName;  // the 11 short-name characters of the command
    int entryIndex = 0;
};

enum class FileOutcome { Sent, Skipped, Cancelled, Failed };

std::string kilobytes(std::uint64_t bytes) { return std::to_string((bytes + 1023) / 1024) + " KB"; }

class DownloadRun : private TransferRun {
public:
    explicit DownloadRun(playerfiles::PlayerFrame& frame) : TransferRun(frame) {}

    int run();

private:
    bool alreadyOnPlayer(const std::string& pcName, bool showBoxes);
    bool unsupportedWma(const std::string& path, const std::string& pcName, bool showBoxes);
    DownloadSource openSource(const std::string& pcName) const;
    void preCheck();
    FileOutcome sendFile(const std::string& pcName);
    FileOutcome fileFailed(const std::string& pcName, const std::string& why);
    bool sendCommand(const WriteFileCommand& command, std::uint32_t& clusterSize);
    void writeTableEntry(const WriteFileCommand& command, std::uint32_t size, int index);
    void addRowsOfSentFiles();
    int failureExit();
    int endOfDownload(bool cancelled);

    std::string folder_;
    std::vector<std::string> selection_;
    OverSizePlan shortened_;                            // MP3s sent without the bytes before their first frame
    std::map<std::string, std::string> refusedBefore_;  // the pre-check's reason for each file it refused
    long acceptedCount_ = 0;
    std::uint64_t totalUnits_ = 0;
    std::uint64_t spaceNeeded_ = 0;
    long fileNumber_ = 1;
    int nextEntry_ = 0;
    std::vector<SentFile> sent_;  // in file-number order; the last may be the interrupted one
};

bool DownloadRun::alreadyOnPlayer(const std::string& pcName, bool showBoxes) {
    bool found = false;
    const int rows = ui_.playerRowCount();
    for (int row = 0; row < rows; ++row) {
        if (!rowNamesFile(ui_.playerRowText(row, 0), pcName))
            continue;
        found = true;
        if (!showBoxes)
            break;  // without boxes the first match decides
        // One box per matching row.
        box(texts_.szMsgOverlapFile, MessageIcon::Error, pcName + ": " + std::string(reasons_.existsOnPlayer));
    }
    return found;
}

bool DownloadRun::unsupportedWma(const std::string& path, const std::string& pcName, bool showBoxes) {
    PcFile file = PcFile::openForReading(path);
    if (!file.isOpen() || upperAscii(pcName).find(".WMA") == std::string::npos)
        return false;
    const int rate = GetBitRateWMA(file);
    if (rate >= MinWmaBitRate && rate <= MaxWmaBitRate)
        return false;
    if (showBoxes) {
        refusedBefore_[pcName] = rate == 0 ? std::string(reasons_.noBitRateFound)
                                           : fillIn(reasons_.bitRateNotSupported, {std::to_string(rate)});
        box(texts_.szMsgNotSupport, MessageIcon::Error, pcName + ": " + refusedBefore_[pcName]);
    }
    return true;
}

DownloadSource DownloadRun::openSource(const std::string& pcName) const {
    const auto plan = shortened_.find(pcName);
    return DownloadSource::open(folder_ + pcName,
                                plan == shortened_.end() ? std::nullopt : std::optional<std::uint64_t>(plan->second));
}

void DownloadRun::preCheck() {
    for (const std::string& pcName : selection_) {
        const std::string path = folder_ + pcName;
        bool flagged = alreadyOnPlayer(pcName, true);
        if (flagged)
            refusedBefore_[pcName] = reasons_.existsOnPlayer;
        flagged = unsupportedWma(path, pcName, true) || flagged;
        if (flagged)
            continue;
        const DownloadSource file = openSource(pcName);
        if (!file.isOpen()) {
            refusedBefore_[pcName] = fillIn(reasons_.cannotBeRead, {file.openFailure()});
            continue;  // skipped without a message
        }
        const std::int64_t size = std::max<std::int64_t>(file.size(), 0);
        spaceNeeded_ += (static_cast<std::uint64_t>(size) + SpaceRounding - 1) / SpaceRounding * SpaceRounding;
        if (size > 0) {
            ++acceptedCount_;
            totalUnits_ += unitsOf(static_cast<std::uint64_t>(size));
        } else {
            refusedBefore_[pcName] = reasons_.isEmpty;
            box(texts_.szMsgZeroSize, MessageIcon::Error, pcName + ": " + refusedBefore_[pcName]);
        }
    }
}

void DownloadRun::writeTableEntry(const WriteFileCommand& command, std::uint32_t size, int index) {
    // The table has room for 255 entries; a download past that keeps no entry.
    if (index < 0 || index >= playerfiles::MaxPlayerFiles)
        return;
    playerfiles::PlayerFileTable& table = frame_.table;
    table.szFilename[static_cast<std::size_t>(index)] = command.shortName;
    auto& units = table.uniFileName[static_cast<std::size_t>(index)];
    const int length = std::min<int>(command.longNameLength, playerfiles::MaxLongNameUnits);
    for (int i = 0; i < length; ++i)
        units[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(command.longName[static_cast<std::size_t>(i)]);
    table.uniFileLength[static_cast<std::size_t>(index)] = length;
    table.szFileLength[static_cast<std::size_t>(index)] = size;
}

bool DownloadRun::sendCommand(const WriteFileCommand& command, std::uint32_t& clusterSize) {
    for (std::size_t at = 0; at < command.packet.size(); at += CommandPieceBytes)
        if (!link_.B_WriteBulk(command.packet.data() + at, CommandPieceBytes))
            return false;
    unsigned char reply[playerlink::ReplySize] = {0};
    if (!link_.B_ReadBulk(reply, sizeof(reply)))
        return false;
    // A cluster the blocks cannot cut exactly would lose data: refused like a failed read.
    const std::optional<std::uint32_t> cluster = clusterSizeOf(reply[playerlink::replies::WriteExponentAt]);
    if (!cluster)
        return false;
    clusterSize = *cluster;
    return true;
}

FileOutcome DownloadRun::fileFailed(const std::string& pcName, const std::string& why) {
    frame_.report.file(pcName, FileResult::Failed, why);
    frame_.report.fail(pcName + ": " + why);
    return FileOutcome::Failed;
}

FileOutcome DownloadRun::sendFile(const std::string& pcName) {
    const std::string path = folder_ + pcName;
    const std::string name = playerNameFor(pcName);
    auto skipped = [&](std::string_view otherwise) {
        const auto known = refusedBefore_.find(pcName);
        frame_.report.file(pcName, FileResult::Skipped,
                           known != refusedBefore_.end() ? known->second : std::string(otherwise));
        return FileOutcome::Skipped;
    };
    if (alreadyOnPlayer(pcName, false))
        return skipped(reasons_.existsOnPlayer);
    if (unsupportedWma(path, pcName, false))
        return skipped(reasons_.bitRateSkipped);
    {
        const DownloadSource probe = openSource(pcName);
        // A file that does not open goes on and fails when the command is built.
        if (probe.isOpen() && probe.size() == 0)
            return skipped(reasons_.isEmpty);
    }

    if (!link_.B_StartCmd() || !link_.B_ExtCmd(0))
        return fileFailed(pcName, frame_.afterLinkFailure(reasons_.playerDidNotAnswer));
    const DownloadSource file = openSource(pcName);
    if (!file.isOpen())
        return fileFailed(pcName, fillIn(reasons_.cannotBeRead, {file.openFailure()}));
    // The command describes what is sent: a shortened MP3 announces its shortened size.
    WriteFileDescription description = describePcFile(file.file(), name, frame_.languageId());
    description.f_internal = link_.f_internal;
    description.size = static_cast<std::uint32_t>(std::max<std::int64_t>(file.size(), 0));
    const WriteFileCommand command = buildWriteFileCommand(description);
    writeTableEntry(command, description.size, nextEntry_);
    sent_.push_back({name, description.size, command.shortName, nextEntry_});
    const int filesBefore = nextEntry_++;

    std::uint32_t clusterSize = 0;
    if (!sendCommand(command, clusterSize)) {
        // A refusal says what the PC knows (nothing is asked of the player for it): a name
        // a FAT directory cannot hold, or else the memory's figures and what likely filled
        // it: its directory, whose entries long names share.
        const std::string badCharacters = charactersNoFatNameHolds(name);
        const std::string refused =
            !badCharacters.empty() ? fillIn(reasons_.refusedNameCharacters, {badCharacters})
                                   : fillIn(reasons_.refusedWithFigures,
                                            {megabytesText(frame_.table.ul_availmemory), std::to_string(filesBefore),
                                             std::to_string(command.directoryEntries)});
        return fileFailed(pcName, reasons_.refusal(refused, reasons_.linkFailedAtFileCommand, link_.lastFailure(),
                                                   link_.lastFailureWaitMs()));
    }
    // The file's bytes are read as its data phase sends them, a few MiB at a time: a file
    // already of another size than announced is not sent at all.
    DownloadStream data(file, description.size, [this] { ui_.pumpMessages(); });
    if (file.size() != static_cast<std::int64_t>(description.size))
        return fileFailed(pcName, std::string(reasons_.changedWhileSent));
    if (!link_.B_OutCmd())
        return fileFailed(pcName, frame_.afterLinkFailure(reasons_.linkFailedBeforeData));

    progress_.beginFile(fileNumber_, unitsOf(description.size), pcName);
    int sectorsLeft = static_cast<int>(clusterSize / SectorBytes);
    const PhaseResult phase =
        link_.f_internal == playerlink::InternalMemorySelected
            ? sendInternalData(frame_, progress_, data, description.size, clusterSize, sectorsLeft)
            : sendExternalData(frame_, progress_, data, description.size, sectorsLeft);
    if (phase == PhaseResult::Cancelled) {
        frame_.report.file(pcName, FileResult::Cancelled, std::string(reasons_.cancelledWhileSent));
        return FileOutcome::Cancelled;
    }
    if (phase == PhaseResult::Failed)
        return fileFailed(pcName, frame_.afterLinkFailure(reasons_.linkFailedDuringData));
    // Shrunk or grown while it was sent: the player's copy would not be the file. The run
    // ends here and the device is closed, so the player drops the file it was receiving.
    if (phase == PhaseResult::SourceEnded || !data.sentAsAnnounced())
        return fileFailed(pcName, std::string(reasons_.changedWhileSent));
    if (!sendZeroFill(link_, sectorsLeft) || !link_.B_EndCmd())
        return fileFailed(pcName, frame_.afterLinkFailure(reasons_.linkFailedAtFileEnd));
    frame_.report.file(pcName, FileResult::Done);
    ++fileNumber_;
    return FileOutcome::Sent;
}

int DownloadRun::failureExit() {
    if (!frame_.report.ended() || frame_.report.outcome != Outcome::Failed)
        frame_.report.fail(std::string(reasons_.downloadFailed));
    // Closed like after every failed operation: a handle the failure left behind (a
    // pulled cable leaves a dead one) would fail the next command as well.
    link_.CloseDevice();
    ui_.destroyProgressDialog();
    box(texts_.szMsgDownLoadFail, MessageIcon::Error, frame_.report.reason);
    ui_.setStatusText(PaneState, "Failed");
    // Files sent before the failure are on the player: the list and the capacity are read
    // again to show them (the old rows would offer a file that is there as missing). A
    // player that no longer answers fails that listing as any other.
    if (fileNumber_ > 1)
        static_cast<void>(playerfiles::B_RefreshRoot(frame_));
    ui_.armPollTimer();
    return 0;
}

void DownloadRun::addRowsOfSentFiles() {
    // Files 1 .. fileNumber - 1 were sent whole; the interrupted one gets no row.
    for (long i = 0; i + 1 < fileNumber_ && i < static_cast<long>(sent_.size()); ++i) {
        const SentFile& file = sent_[static_cast<std::size_t>(i)];
        if (file.entryIndex >= playerfiles::MaxPlayerFiles)
            continue;
        std::string type = "UnKnown File";
        if (file.shortName.size() >= 11) {
            const std::string text = file.shortName.substr(0, 8) + "." + upperAscii(file.shortName.substr(8, 3));
            type = playerfiles::playerBytesDisplay(playerfiles::typeText(text), frame_.languageId());
        }
        ui_.insertPlayerRow(file.entryIndex, file.name, playerfiles::sizeText(file.size), type);
    }
}

int DownloadRun::endOfDownload(bool cancelled) {
    ui_.destroyProgressDialog();
    if (!link_.B_EndCmd()) {
        frame_.report.fail(frame_.afterLinkFailure(reasons_.linkFailedAtDownloadEnd));
        link_.CloseDevice();
        box(texts_.szMsgDownLoadFail, MessageIcon::Error, frame_.report.reason);
        ui_.setStatusText(PaneState, "Failed");
        ui_.armPollTimer();
        return 0;
    }
    ui_.setProgressPos(0);
    if (!cancelled) {
        // Every file was sent or skipped; the report says which. With nothing sent the
        // window says "Canceled", as it always has.
        frame_.report.complete();
        // The listing shows the new files; its own outcome is in frame.listing.
        static_cast<void>(playerfiles::B_RefreshRoot(frame_));
        if (fileNumber_ > 1) {
            ui_.setStatusText(PaneState, "Completed");
            box(texts_.szMsgDownLoadComplete, MessageIcon::Information);
        } else {
            ui_.setStatusText(PaneState, "Canceled");
            box(texts_.szMsgCancel, MessageIcon::Information);
        }
        return 1;
    }
    frame_.report.cancel(std::string(reasons_.cancelled));
    if (fileNumber_ > 1)
        addRowsOfSentFiles();
    ui_.setStatusText(PaneState, "Canceled");
    box(texts_.szMsgCancel, MessageIcon::Information);
    ui_.sleep(CancelListingWaitMs);
    static_cast<void>(playerfiles::B_RefreshRoot(frame_));  // as above
    return 1;
}

int DownloadRun::run() {
    ui_.killPollTimer();
    ui_.stopPreview();
    ui_.setStatusText(PaneState, "Processing");
    frame_.CancelCheck = 0;
    frame_.report.begin();
    if (!link_.OpenDevice())
        return stopBeforeStart(reasons_.playerCannotBeReached, texts_.szMsgDisconnect);
    // However the run leaves, the device goes with it; the failure exit closes it before
    // its message, and the closing listing uses it and closes it itself.
    const platform::ScopeExit closeDevice([this] { link_.CloseDevice(); });
    folder_ = ui_.pcFolder();
    selection_ = ui_.pcSelectedNames();
    shortened_ = CheckOverSize(frame_);
    ui_.createProgressDialog();

    preCheck();
    if (frame_.table.ul_availmemory < spaceNeeded_ + SpaceReserve) {
        frame_.report.fail(fillIn(reasons_.notEnoughSpace,
                                  {kilobytes(spaceNeeded_ + SpaceReserve), kilobytes(frame_.table.ul_availmemory)}));
        box(texts_.szMsgOverMemory, MessageIcon::Error, frame_.report.reason);
        return failureExit();
    }
    progress_.begin(acceptedCount_, totalUnits_);
    fileNumber_ = 1;
    nextEntry_ = ui_.playerRowCount();

    for (const std::string& pcName : selection_) {
        const FileOutcome outcome = sendFile(pcName);
        if (outcome == FileOutcome::Failed)
            return failureExit();
        if (outcome == FileOutcome::Cancelled)
            return endOfDownload(true);
    }
    return endOfDownload(false);
}

}  // namespace

int B_Download(playerfiles::PlayerFrame& frame, const std::string& /*unused*/) {
    DownloadRun run(frame);
    return run.run();
}

}  // namespace transfers

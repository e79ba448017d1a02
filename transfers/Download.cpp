#include "transfers/Download.h"

#include "playerfiles/DirectoryRecord.h"
#include "playerfiles/RefreshRoot.h"
#include "transfers/ClusterReply.h"
#include "transfers/DownloadDataPhase.h"
#include "transfers/DownloadNames.h"
#include "transfers/NameText.h"
#include "transfers/OverSizeCheck.h"
#include "transfers/PcFile.h"
#include "transfers/TransferProgress.h"
#include "transfers/TransferRun.h"
#include "transfers/WmaBitRate.h"
#include "transfers/WriteFileCommand.h"
#include "transfers/WriteFileSource.h"

#include "link/MemorySelection.h"

#include <algorithm>
#include <vector>

namespace transfers {

using playerfiles::MessageIcon;
using playerfiles::PaneState;

namespace {

constexpr std::uint64_t SpaceRounding = 16384;
constexpr std::uint64_t SpaceReserve = 49152;
constexpr int MinWmaBitRate = 64;
constexpr int MaxWmaBitRate = 192;
constexpr std::uint32_t CommandPieceBytes = 64;
constexpr std::uint32_t CancelListingWaitMs = 1000;

// What the download wrote for one file whose command was sent: the entry of the player
// file table and the row it shows after a cancel.
struct SentFile {
    std::string name;       // the name it was sent under
    std::uint32_t size = 0;
    std::string shortName;  // the 11 short-name characters of the command
    int entryIndex = 0;
};

enum class FileOutcome { Sent, Skipped, Cancelled, Failed };

class DownloadRun : private TransferRun {
public:
    explicit DownloadRun(playerfiles::PlayerFrame& frame) : TransferRun(frame) {}

    int run();

private:
    bool alreadyOnPlayer(const std::string& pcName, bool showBoxes);
    bool unsupportedWma(const std::string& path, const std::string& pcName, bool showBoxes);
    void preCheck();
    FileOutcome sendFile(const std::string& pcName);
    bool sendCommand(const WriteFileCommand& command, std::uint32_t& clusterSize);
    void writeTableEntry(const WriteFileCommand& command, std::uint32_t size, int index);
    void addRowsOfSentFiles();
    int failureExit();
    int endOfDownload(bool cancelled);

    std::string folder_;
    std::vector<std::string> selection_;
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
        box(texts_.szMsgOverlapFile, MessageIcon::Error);  // one box per matching row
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
    if (showBoxes)
        box(texts_.szMsgNotSupport, MessageIcon::Error);
    return true;
}

void DownloadRun::preCheck() {
    for (const std::string& pcName : selection_) {
        const std::string path = folder_ + pcName;
        bool flagged = alreadyOnPlayer(pcName, true);
        flagged = unsupportedWma(path, pcName, true) || flagged;
        if (flagged)
            continue;
        PcFile file = PcFile::openForReading(path);
        if (!file.isOpen())
            continue;  // skipped without a message
        const std::int64_t size = std::max<std::int64_t>(file.size(), 0);
        spaceNeeded_ += (static_cast<std::uint64_t>(size) + SpaceRounding - 1) / SpaceRounding * SpaceRounding;
        if (size > 0) {
            ++acceptedCount_;
            totalUnits_ += unitsOf(static_cast<std::uint64_t>(size));
        } else {
            box(texts_.szMsgZeroSize, MessageIcon::Error);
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
    const std::optional<std::uint32_t> cluster = clusterSizeOf(reply[9]);
    if (!cluster)
        return false;
    clusterSize = *cluster;
    return true;
}

FileOutcome DownloadRun::sendFile(const std::string& pcName) {
    const std::string path = folder_ + pcName;
    const std::string name = playerNameFor(pcName);
    if (alreadyOnPlayer(pcName, false) || unsupportedWma(path, pcName, false))
        return FileOutcome::Skipped;
    {
        PcFile probe = PcFile::openForReading(path);
        // A file that does not open goes on and fails when the command is built.
        if (probe.isOpen() && probe.size() == 0)
            return FileOutcome::Skipped;
    }

    if (!link_.B_StartCmd() || !link_.B_ExtCmd(0))
        return FileOutcome::Failed;
    PcFile file = PcFile::openForReading(path);
    if (!file.isOpen())
        return FileOutcome::Failed;
    const WriteFileDescription description = describePcFile(file, name);
    const WriteFileCommand command = buildWriteFileCommand(description);
    writeTableEntry(command, description.size, nextEntry_);
    sent_.push_back({name, description.size, command.shortName, nextEntry_});
    ++nextEntry_;

    std::uint32_t clusterSize = 0;
    if (!sendCommand(command, clusterSize))
        return FileOutcome::Failed;
    // The whole file is read before its data phase.
    const std::vector<std::uint8_t> data = file.readAt(0, description.size);
    if (data.size() != description.size)
        return FileOutcome::Failed;
    if (!link_.B_OutCmd())
        return FileOutcome::Failed;

    progress_.beginFile(fileNumber_, unitsOf(description.size));
    int sectorsLeft = static_cast<int>(clusterSize / SectorBytes);
    const PhaseResult phase = playerlink::f_internal == 1
                                  ? sendInternalData(frame_, progress_, data, clusterSize, sectorsLeft)
                                  : sendExternalData(frame_, progress_, data, sectorsLeft);
    if (phase == PhaseResult::Cancelled)
        return FileOutcome::Cancelled;
    if (phase == PhaseResult::Failed)
        return FileOutcome::Failed;
    file.close();
    if (!sendZeroFill(link_, sectorsLeft) || !link_.B_EndCmd())
        return FileOutcome::Failed;
    ++fileNumber_;
    return FileOutcome::Sent;
}

int DownloadRun::failureExit() {
    ui_.destroyProgressDialog();
    box(texts_.szMsgDownLoadFail, MessageIcon::Error);
    ui_.setStatusText(PaneState, "Failed");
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
            type = playerfiles::playerBytesDisplay(playerfiles::typeText(text));
        }
        ui_.insertPlayerRow(file.entryIndex, file.name, playerfiles::sizeText(file.size), type);
    }
}

int DownloadRun::endOfDownload(bool cancelled) {
    ui_.destroyProgressDialog();
    if (!link_.B_EndCmd()) {
        box(texts_.szMsgDownLoadFail, MessageIcon::Error);
        ui_.setStatusText(PaneState, "Failed");
        ui_.armPollTimer();
        return 0;
    }
    ui_.setProgressPos(0);
    if (!cancelled) {
        playerfiles::B_RefreshRoot(frame_);
        if (fileNumber_ > 1) {
            ui_.setStatusText(PaneState, "Completed");
            box(texts_.szMsgDownLoadComplete, MessageIcon::Information);
        } else {
            ui_.setStatusText(PaneState, "Canceled");
            box(texts_.szMsgCancel, MessageIcon::Information);
        }
        return 1;
    }
    if (fileNumber_ > 1)
        addRowsOfSentFiles();
    ui_.setStatusText(PaneState, "Canceled");
    box(texts_.szMsgCancel, MessageIcon::Information);
    ui_.sleep(CancelListingWaitMs);
    playerfiles::B_RefreshRoot(frame_);
    return 1;
}

int DownloadRun::run() {
    ui_.killPollTimer();
    ui_.stopPreview();
    ui_.setStatusText(PaneState, "Processing");
    frame_.CancelCheck = 0;
    if (!link_.OpenDevice()) {
        box(texts_.szMsgDisconnect, MessageIcon::Error);
        ui_.setStatusText(PaneState, "Failed");
        ui_.armPollTimer();
        return 0;
    }
    CheckOverSize(frame_);
    ui_.createProgressDialog();

    folder_ = ui_.pcFolder();
    selection_ = ui_.pcSelectedNames();
    preCheck();
    if (frame_.table.ul_availmemory < spaceNeeded_ + SpaceReserve) {
        box(texts_.szMsgOverMemory, MessageIcon::Error);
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

int B_Download(playerfiles::PlayerFrame& frame, std::string /*unused*/) {
    DownloadRun run(frame);
    return run.run();
}

}  // namespace transfers

// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/Upload.h"

#include "platform/ScopeExit.h"
#include "playerfiles/RefreshRoot.h"
#include "transfers/ClusterReply.h"
#include "transfers/NameText.h"
#include "transfers/TransferProgress.h"
#include "transfers/TransferRun.h"
#include "transfers/TransferTexts.h"
#include "transfers/UploadDataPhase.h"
#include "transfers/UploadTarget.h"

#include "link/CommandPackets.h"

#include <span>
#include <vector>

namespace transfers {

using playerfiles::FileResult;
using playerfiles::MessageAnswer;
using playerfiles::MessageButtons;
using playerfiles::MessageIcon;
using playerfiles::PaneState;

namespace {

// The two External waits apply only while f_internal is something other than
// InternalMemorySelected.
constexpr std::uint32_t ExternalAfterFileWaitMs = 1000;
constexpr std::uint32_t ExternalCancelWaitMs = 5000;
constexpr std::uint32_t CancelWaitMs = 1000;

// CopiedThenLinkFailed: the file arrived whole and was put in place, but the request that
// closes its exchange failed.
enum class RowOutcome { Transferred, Skipped, FileFailed, Cancelled, LinkFailed, BadReply, CopiedThenLinkFailed };

// The PC name of a player file: a name ending in "726" is written ending in "g726".
std::string targetPathFor(const std::string& pcPath) {
    // "VOICE.726" becomes "VOICE.g726": the last three characters are cut and "g726" is put in
    // their place. The overwrite question and the write both use this changed path.
    if (endsWith(pcPath, "726"))
        return pcPath.substr(0, pcPath.size() - 3) + "g726";
    return pcPath;
}

bool existsOnPc(const std::string& path) { return platform::pcPathExists(path); }

// Holds the state of a single upload. B_Upload makes a new one for each call, so the counters
// start fresh.
class UploadRun : private TransferRun {
public:
    explicit UploadRun(playerfiles::PlayerFrame& frame) : TransferRun(frame) {}

    int run();

private:
    RowOutcome uploadRow(int row, std::uint64_t units);
    RowOutcome transferRow(int row, const std::string& name, const std::string& target, std::uint64_t units);
    int failureExit(bool showDisconnect, const std::string& name);
    int endOfUpload(bool cancelled);

    std::string folder_;
    // Advanced in transferRow only, so a refused or skipped row uses up no number in the dialog.
    long fileNumber_ = 1;
    int transferred_ = 0;
    int failedFiles_ = 0;
    std::string pcFailure_;  // why the last PC file failed
};

// Settles one row and gives the report one entry for it, whatever the outcome. The caller decides
// from the returned outcome whether the run goes on.
RowOutcome UploadRun::uploadRow(int row, std::uint64_t units) {
    const std::string name = ui_.playerRowText(row, 0);
    // The row is checked here because transferRow uses it as an index into the player file table
    // without a further check.
    if (row < 0 || row >= playerfiles::MaxPlayerFiles || !isSafePlayerName(name)) {
        frame_.report.file(name, FileResult::Failed, std::string(reasons_.nameCannotNameFile));
        box(unsafeNameText(name, frame_.languageId()), MessageIcon::Error);
        return RowOutcome::FileFailed;
    }
    const std::string target = targetPathFor(folder_ + name);
    // Asked before anything is sent for this file, so a No needs no exchange with the player. The
    // question appears only when the target exists.
    if (existsOnPc(target) && ui_.messageBox("'" + name + "'" + texts_.szMsgUpLoadQuestion, texts_.AppTitle,
                                             MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::No) {
        frame_.report.file(name, FileResult::Skipped, std::string(reasons_.existsInFolderKept));
        return RowOutcome::Skipped;
    }
    const RowOutcome outcome = transferRow(row, name, target, units);
    switch (outcome) {
    case RowOutcome::Transferred: frame_.report.file(name, FileResult::Done); break;
    case RowOutcome::FileFailed:
        // pcFailure_ was set by transferRow just before it returned FileFailed.
        frame_.report.file(name, FileResult::Failed, playerfiles::fillIn(reasons_.pcFileNotWritten, {pcFailure_}));
        break;
    case RowOutcome::CopiedThenLinkFailed:
        // Counts as Done because the target is already in place; the link failure is added as a
        // remark.
        frame_.report.file(name, FileResult::Done, frame_.afterLinkFailure(reasons_.copiedThenLinkFailed));
        break;
    case RowOutcome::Cancelled:
        frame_.report.file(name, FileResult::Cancelled, std::string(reasons_.cancelledWhileCopied));
        break;
    case RowOutcome::LinkFailed:
        frame_.report.file(name, FileResult::Failed, frame_.afterLinkFailure(reasons_.linkFailed));
        break;
    case RowOutcome::BadReply:
        frame_.report.file(name, FileResult::Failed, std::string(reasons_.replyCannotBeRead));
        break;
    case RowOutcome::Skipped: break;
    }
    return outcome;
}

// Runs one Read file exchange: start, command packet, start again, reply, data, end. The order is
// the protocol's, and the first call that fails ends the row as LinkFailed.
RowOutcome UploadRun::transferRow(int row, const std::string& name, const std::string& target, std::uint64_t units) {
    progress_.beginFile(fileNumber_, units, name);
    ++fileNumber_;
    if (!link_.B_StartCmd() || !link_.B_ExtCmd(0))
        return RowOutcome::LinkFailed;
    const auto index = static_cast<std::size_t>(row);
    const playerfiles::PlayerFileTable& table = frame_.table;
    // The length is bounded before the cast below: a negative one would turn into a huge span, and
    // one too long would read past the longest name.
    const int length = std::clamp(table.uniFileLength[index], 0, playerfiles::MaxLongNameUnits);
    const playerlink::LongPacket packet = playerlink::buildReadFile(
        link_.f_internal, table.szFilename[index],
        std::span<const std::uint16_t>(table.uniFileName[index].data(), static_cast<std::size_t>(length)));

    // Its destructor abandons the temporary file, so the early returns below need no cleanup. A
    // target that could not be created does not stop the row here: the data are still read from
    // the player, and committed() tells the failure afterwards.
    UploadTarget output(target);
    unsigned char reply[playerlink::ReplySize] = {0};
    if (!link_.B_WriteBulk(packet.data(), static_cast<unsigned>(packet.size())) || !link_.B_StartCmd() ||
        !link_.B_ReadBulk(reply, sizeof(reply)))
        return RowOutcome::LinkFailed;
    const std::optional<ReadFileReply> parsed = parseReadFileReply(reply);
    if (!parsed)
        return RowOutcome::BadReply;

    const PhaseResult phase = receiveFileData(frame_, progress_, *parsed, output);
    if (phase == PhaseResult::Cancelled)
        return RowOutcome::Cancelled;  // no B_EndCmd: closing the device abandons the exchange
    if (phase == PhaseResult::ShortReply)
        return RowOutcome::BadReply;  // the temporary file is removed; nothing is committed
    if (phase == PhaseResult::Failed)
        return RowOutcome::LinkFailed;
    // A failed close is judged by the file: committed means the copy is whole, otherwise the link
    // failure outranks any write error on the PC.
    if (!link_.B_EndCmd())
        return output.committed() ? RowOutcome::CopiedThenLinkFailed : RowOutcome::LinkFailed;
    if (link_.f_internal != playerlink::InternalMemorySelected)
        ui_.sleep(ExternalAfterFileWaitMs);
    // Tested only after the exchange was closed, so a PC write error leaves the link ready for the
    // next file and the run can continue.
    if (!output.committed()) {
        pcFailure_ = output.failure();
        box(pcWriteFailText(name, pcFailure_, frame_.languageId()), MessageIcon::Error);
        return RowOutcome::FileFailed;
    }
    return RowOutcome::Transferred;
}

// Ends the run when the link or the reply can no longer be relied on. An empty name leaves out the
// box's detail; run() passes one when the current file was copied whole, since that file did not
// fail. CancelCheck is left for OnUpload to clear.
int UploadRun::failureExit(bool showDisconnect, const std::string& name) {
    frame_.report.fail(showDisconnect ? frame_.afterLinkFailure(reasons_.linkFailed)
                                      : name + ": " + std::string(reasons_.replyCannotBeRead));
    // A reply that cannot be read names the file; a link failure asks for the cable.
    const std::string detail = showDisconnect && !name.empty()
                                   ? name + ": " + frame_.afterLinkFailure(reasons_.linkFailedWhileCopied)
                                   : std::string();
    link_.CloseDevice();
    ui_.destroyProgressDialog();
    box(showDisconnect ? texts_.szMsgDisconnect : playerReplyFailText(name, frame_.languageId()), MessageIcon::Error,
        detail);
    ui_.setStatusText(PaneState, "Failed");
    ui_.armPollTimer();
    return 0;
}

// Closes a run that was cancelled or went through all its rows. Report and box use different
// tests: with three rows all skipped, the report is complete, yet the box and pane 3 say cancelled
// because nothing was transferred, and the result is 1.
int UploadRun::endOfUpload(bool cancelled) {
    ui_.destroyProgressDialog();
    if (cancelled)
        frame_.report.cancel(std::string(reasons_.cancelled));
    else if (failedFiles_ > 0)
        frame_.report.fail(playerfiles::fillIn(reasons_.filesNotWritten, {std::to_string(failedFiles_)}));
    else
        frame_.report.complete();  // every file copied or skipped; the report says which
    if (!cancelled && failedFiles_ > 0) {
        ui_.setStatusText(PaneState, "Failed");  // each failed file had its box
    } else if (!cancelled && transferred_ > 0) {
        box(texts_.szMsgUpLoadComplete, MessageIcon::Information);
        ui_.setStatusText(PaneState, "Completed");
    } else {
        // Reached on a cancel, and also when no file failed and none was transferred.
        if (link_.f_internal != playerlink::InternalMemorySelected)
            ui_.sleep(ExternalCancelWaitMs);
        box(texts_.szMsgCancel, MessageIcon::Warning);
        ui_.setStatusText(PaneState, "Canceled");
        ui_.sleep(CancelWaitMs);
    }
    frame_.CancelCheck = 0;
    ui_.refillPcList();
    ui_.setProgressPos(0);
    // The guard in run() calls CloseDevice once more when the run returns, so that call has to
    // bear a device already closed.
    link_.CloseDevice();
    // The listings show the player as the upload left it; their outcome is in frame.listing.
    static_cast<void>(playerfiles::B_RefreshRoot(frame_));
    static_cast<void>(playerfiles::B_RefreshRoot(frame_));
    ui_.armPollTimer();
    // A cancelled run also gives 1, unless a file had failed before the cancel.
    return failedFiles_ > 0 ? 0 : 1;
}

int UploadRun::run() {
    ui_.stopPreview();
    ui_.setStatusText(PaneState, "Processing");
    // Begun before the first check, because stopBeforeStart already writes its reason into the
    // report.
    frame_.report.begin();
    if (!link_.OpenDevice())
        return stopBeforeStart(reasons_.playerCannotBeReached, texts_.szMsgDisconnect);
    const std::vector<int> rows = ui_.playerSelectedRows();
    if (rows.empty())
        return stopBeforeStart(reasons_.noFileSelected, texts_.szMsgUploadSelect);
    // From here on, however the run leaves, the device goes with it; the exits close it
    // before their message or listing.
    const platform::ScopeExit closeDevice([this] { link_.CloseDevice(); });
    // Runs parallel to rows, which is why a row outside the table still adds an entry of 0. A file
    // of 100000 bytes takes 4 blocks of 32768, so 32 units.
    std::vector<std::uint64_t> units;
    std::uint64_t totalUnits = 0;
    for (int row : rows) {
        const bool inTable = row >= 0 && row < playerfiles::MaxPlayerFiles;
        units.push_back(inTable ? unitsOf(frame_.table.szFileLength[static_cast<std::size_t>(row)]) : 0);
        totalUnits += units.back();
    }
    ui_.createProgressDialog();
    progress_.begin(static_cast<long>(rows.size()), totalUnits);
    // A cancel set before this point does not count; from here on a set flag stops the run.
    frame_.CancelCheck = 0;
    folder_ = ui_.pcFolder();

    // A refused name or a PC write error costs only its own file. A cancel, a link failure or an
    // unreadable reply returns at once, and the rows after it get no entry in the report.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        switch (uploadRow(rows[i], units[i])) {
        case RowOutcome::Transferred: ++transferred_; break;
        case RowOutcome::Skipped: break;
        case RowOutcome::FileFailed: ++failedFiles_; break;
        case RowOutcome::Cancelled: return endOfUpload(true);
        case RowOutcome::CopiedThenLinkFailed: ++transferred_; return failureExit(true, {});
        case RowOutcome::LinkFailed: return failureExit(true, ui_.playerRowText(rows[i], 0));
        case RowOutcome::BadReply: return failureExit(false, ui_.playerRowText(rows[i], 0));
        }
    }
    return endOfUpload(false);
}

}  // namespace

int B_Upload(playerfiles::PlayerFrame& frame) {
    UploadRun run(frame);
    return run.run();
}

}  // namespace transfers

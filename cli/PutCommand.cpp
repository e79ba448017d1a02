// SPDX-License-Identifier: GPL-3.0-or-later
// put: the files are checked first, each refusal with its reason; the rest go to the
// player in the order given, one download per run of files from the same folder. When
// the player refuses one file in the middle, the download stops there: the files after it
// go on in a new download as long as the player still answers.

#include "cli/Interrupts.h"
#include "cli/PrintableText.h"
#include "cli/PutChecks.h"
#include "cli/TransferCommands.h"
#include "cli/TransferSummary.h"
#include "platform/LanguageId.h"
#include "playerfiles/ReasonTexts.h"
#include "transfers/DownloadNames.h"
#include "transfers/DownloadSource.h"
#include "transfers/NameText.h"
#include "transfers/OverSizeCheck.h"
#include "transfers/TransferCommands.h"
#include "transfers/WmaBitRate.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <unistd.h>
#include <utility>

namespace cli {

using namespace playerfiles;
namespace fs = std::filesystem;

namespace {

// The download's own limits, checked here so that one file's refusal does not stop the rest.
constexpr std::uint64_t SpaceRounding = 16384;
constexpr std::uint64_t SpaceReserve = 49152;
constexpr int MinWmaBitRate = 64;
constexpr int MaxWmaBitRate = 192;

struct PutFile {
    std::string given;   // as the user named it
    std::string folder;  // its folder, ending with '/'
    std::string name;    // its name in that folder
};

std::string kilobytes(std::uint64_t bytes) { return std::to_string((bytes + 1023) / 1024) + " KB"; }

// A failed file's cause: a refusal says what the PC knows after the player's words, and the
// files refused are summed up under those words.
Cause failureCause(const std::string& reason) {
    const std::string refused(playerfiles::reasonTexts(platform::EnglishLanguageId).playerRefusedIt);
    for (const std::string& opening : {refused + " (", refused + ": "})
        if (reason.size() > opening.size() && reason.compare(0, opening.size(), opening) == 0)
            return {reason, refused};
    return reason;
}

std::string folderWithSlash(const fs::path& folder) {
    std::string text = folder.string();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

// The file a command-line argument names, or the reason it cannot be sent.
Cause resolve(const std::string& given, PutFile& file) {
    std::error_code ec;
    const fs::path path = fs::absolute(given, ec);
    if (ec || !fs::exists(path, ec))
        return "does not exist";
    if (!fs::is_regular_file(path, ec))
        return "is not a regular file";
    if (::access(path.c_str(), R_OK) != 0)
        return std::string("cannot be read: ") + std::strerror(errno);
    file = {given, folderWithSlash(path.parent_path()), path.filename().string()};
    return nameRefusal(transfers::playerNameFor(file.name));
}

class PutRun {
public:
    PutRun(CliSession& session, TransferSummary& summary) : session_(session), summary_(summary) {}

    std::vector<PutFile> checkNames(const std::vector<std::string>& given);
    std::vector<PutFile> checkAgainstPlayer(const std::vector<PutFile>& files);
    // Sends files of one folder; false when the command must stop (cancel, no player).
    bool send(const std::vector<PutFile>& files, std::size_t& sent);

private:
    Cause playerRefusal(const PutFile& file, std::uint64_t& roundedSize);

    CliSession& session_;
    TransferSummary& summary_;
    std::uint64_t spaceNeeded_ = 0;
    int filesAccepted_ = 0;
};

std::vector<PutFile> PutRun::checkNames(const std::vector<std::string>& given) {
    std::vector<PutFile> files;
    for (const std::string& argument : given) {
        PutFile file;
        if (Cause why = resolve(argument, file); !why.empty()) {
            summary_.skipped(argument, std::move(why));
            continue;
        }
        // Two files the player would store under one name (ASCII case ignored, as its FAT does).
        const std::string folded = transfers::upperAscii(transfers::playerNameFor(file.name));
        const auto same = std::find_if(files.begin(), files.end(), [&](const PutFile& f) {
            return transfers::upperAscii(transfers::playerNameFor(f.name)) == folded;
        });
        if (same != files.end()) {
            // Summed up by the name they clash on, said once: albums often share track names.
            summary_.skipped(argument, Cause::sharedBy("has the same name on the player as " + same->given,
                                                       "has the same player name as a file named before",
                                                       transfers::playerNameFor(file.name)));
            continue;
        }
        files.push_back(file);
    }
    return files;
}

Cause PutRun::playerRefusal(const PutFile& file, std::uint64_t& roundedSize) {
    const int rows = session_.ui.playerRowCount();
    for (int row = 0; row < rows; ++row)
        if (transfers::rowNamesFile(session_.ui.playerRowText(row, 0), file.name))
            return "exists on the player";
    const std::string path = file.folder + file.name;
    if (transfers::upperAscii(file.name).find(".WMA") != std::string::npos) {
        const int rate = transfers::GetBitRateWMA(transfers::PcFile::openForReading(path));
        if (rate == 0)
            return "has no bit rate the player can read (it takes 64 to 192 kbit/s)";
        if (rate < MinWmaBitRate || rate > MaxWmaBitRate)
            return {"bit rate " + std::to_string(rate) + " kbit/s not supported (the player takes 64 to 192)",
                    "has a bit rate the player does not take (64 to 192 kbit/s)", std::to_string(rate) + " kbit/s"};
    }
    // The size the player receives: a deep-tagged MP3 goes shortened.
    const transfers::OverSizeResult shape = transfers::checkOverSizeFile(path, file.name);
    const transfers::DownloadSource source = transfers::DownloadSource::open(
        path, shape.outcome == transfers::OverSizeOutcome::Shortened ? std::optional<std::uint64_t>(shape.firstFrame)
                                                                     : std::nullopt);
    if (!source.isOpen())
        return "cannot be read: " + source.openFailure();
    const std::int64_t size = source.size();
    if (size <= 0)
        return "is empty (0 bytes)";
    if (rows + filesAccepted_ >= MaxPlayerFiles)
        return "does not fit: the player holds " + std::to_string(MaxPlayerFiles) + " files at most";
    roundedSize = (static_cast<std::uint64_t>(size) + SpaceRounding - 1) / SpaceRounding * SpaceRounding;
    const std::uint64_t available = session_.frame.table.ul_availmemory;
    if (available < spaceNeeded_ + roundedSize + SpaceReserve) {
        const std::string left =
            kilobytes(available > spaceNeeded_ + SpaceReserve ? available - spaceNeeded_ - SpaceReserve : 0);
        return {"does not fit: it needs " + kilobytes(roundedSize) + " and " + left + " of the player's space is left",
                "does not fit in the player's space", "needs " + kilobytes(roundedSize) + ", " + left + " left"};
    }
    return {};
}

std::vector<PutFile> PutRun::checkAgainstPlayer(const std::vector<PutFile>& files) {
    std::vector<PutFile> accepted;
    for (const PutFile& file : files) {
        std::uint64_t rounded = 0;
        if (Cause why = playerRefusal(file, rounded); !why.empty()) {
            summary_.skipped(file.given, std::move(why));
            continue;
        }
        spaceNeeded_ += rounded;
        ++filesAccepted_;
        accepted.push_back(file);
    }
    return accepted;
}

bool PutRun::send(const std::vector<PutFile>& files, std::size_t& sent) {
    const std::size_t first = sent;
    std::vector<std::string> names;
    for (std::size_t i = sent; i < files.size(); ++i)
        names.push_back(files[i].name);
    session_.ui.setPcSide(files.front().folder, names);
    {
        InterruptGuard guard(InterruptMode::Cancel);
        // The report below says more than the operation's 1/0.
        static_cast<void>(transfers::OnDownload(session_.frame));
    }
    const OperationReport& report = session_.frame.report;
    session_.ui.finishProgress(report.outcome == Outcome::Completed);

    bool lastFailedAlone = false;
    for (const FileReport& file : report.files) {
        // The report names files by their PC names, in the order they were sent.
        while (sent < files.size() && files[sent].name != file.name)
            ++sent;
        if (sent == files.size())
            break;
        const std::string& given = files[sent].given;
        switch (file.result) {
        case FileResult::Done: summary_.copied(given); break;
        case FileResult::Skipped: summary_.skipped(given, file.reason); break;
        case FileResult::Failed:
            std::cerr << "error: " << printable(given) << ": " << printable(file.reason) << std::endl;
            summary_.failed(given, failureCause(file.reason));
            lastFailedAlone = true;
            break;
        case FileResult::Cancelled: summary_.failed(given, file.reason); break;
        }
        ++sent;
    }
    if (report.outcome == Outcome::Completed && sent > first)
        return true;
    if (report.outcome == Outcome::Failed && lastFailedAlone && InterruptGuard::caughtSignal() == 0) {
        // One file failed: the rest go on if the player still answers.
        if (session_.list())
            return true;
        for (; sent < files.size(); ++sent)
            summary_.notCopied(files[sent].given, "(the player stopped answering)");
        return false;
    }
    const std::string why = report.outcome == Outcome::Cancelled ? "(cancelled)"
                            : report.reason.empty()              ? "(the download did not take it)"
                                                                 : "(" + report.reason + ")";
    for (; sent < files.size(); ++sent)
        summary_.notCopied(files[sent].given, why);
    return false;
}

}  // namespace

int runPut(CliSession& session, const CliOptions& options) {
    TransferSummary summary;
    PutRun run(session, summary);
    std::vector<PutFile> files = run.checkNames(options.args);
    if (!files.empty()) {
        if (!session.list()) {
            std::cerr << "error: the " << session.memoryName() << " could not be listed" << std::endl;
            return ExitFailed;
        }
        files = run.checkAgainstPlayer(files);
    }
    session.ui.setQuietBoxes(true);
    // Runs of files from one folder, in the order given.
    bool goOn = true;
    for (std::size_t begin = 0; begin < files.size();) {
        std::size_t end = begin;
        while (end < files.size() && files[end].folder == files[begin].folder)
            ++end;
        const std::vector<PutFile> folderRun(files.begin() + static_cast<std::ptrdiff_t>(begin),
                                             files.begin() + static_cast<std::ptrdiff_t>(end));
        std::size_t sent = 0;
        while (goOn && sent < folderRun.size())
            goOn = run.send(folderRun, sent);
        if (!goOn)
            for (std::size_t rest = end; rest < files.size(); ++rest)
                summary.notCopied(files[rest].given, InterruptGuard::caughtSignal() ? "(cancelled)" : "(not tried)");
        begin = goOn ? end : files.size();
    }
    std::cerr << printable(summary.text()) << std::endl;
    if (const int signal = InterruptGuard::caughtSignal())
        return exitAfterSignal(signal);
    return summary.everyFileCopied() ? ExitOk : ExitFailed;
}

}  // namespace cli

/*
 * Runs put and get by driving the same download and upload operations the window uses. Those calls
 * are given only the session's frame, so the PC folder, the names and the preset answers have to
 * be set on session.ui beforehand. Nothing is returned from them either: success is worked out
 * afterwards from the error count and the state pane's text, which is why each run first clears
 * the pane and notes the count.
 */
#include "cli/TransferCommands.h"

#include "cli/PlayerCommands.h"
#include "transfers/TransferCommands.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <utility>

namespace cli {

using namespace playerfiles;
namespace fs = std::filesystem;

namespace {

// The outcome of a transfer command from what it showed: an error box or a cancel
// makes the run a failure.
int outcome(CliSession& session, int errorsBefore) {
    // The count runs on through the whole session, so only a change since the start of this run
    // matters. An error shown fails the run even when the pane says "Completed".
    if (session.ui.errorsShown() != errorsBefore)
        return ExitFailed;
    const std::string state = session.ui.status(PaneState);
    // Any other text fails, including the empty one the callers set before the run.
    return state == "Completed" ? ExitOk : ExitFailed;
}

std::string folderWithSlash(const fs::path& folder) {
    std::string text = folder.string();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

}  // namespace

int runPut(CliSession& session, const CliOptions& options) {
    // The download takes the selected names of one PC folder: files from several
    // folders go folder by folder, in the order given.
    std::vector<std::pair<std::string, std::vector<std::string>>> byFolder;
    // All paths are checked before the first download, so one bad path ends the command with
    // nothing sent.
    for (const std::string& file : options.args) {
        std::error_code ec;
        const fs::path path = fs::absolute(file, ec);
        if (ec || !fs::is_regular_file(path, ec)) {
            std::cerr << "error: not a file: " << file << std::endl;
            return ExitFailed;
        }
        const std::string folder = folderWithSlash(path.parent_path());
        // A linear search keeps folders in the order they were first named: a/1 b/2 a/3 gives a
        // with 1 and 3, then b with 2.
        auto it = std::find_if(byFolder.begin(), byFolder.end(), [&](const auto& g) { return g.first == folder; });
        if (it == byFolder.end())
            byFolder.push_back({folder, {path.filename().string()}});
        else
            it->second.push_back(path.filename().string());
    }

    int status = ExitOk;
    for (const auto& [folder, names] : byFolder) {
        if (!session.list()) {
            std::cerr << "error: the player could not be listed" << std::endl;
            return ExitFailed;
        }
        session.ui.setPcSide(folder, names);
        // Otherwise a "Completed" left by the previous folder could pass for this one's result.
        session.ui.setStatusText(PaneState, "");
        const int errorsBefore = session.ui.errorsShown();
        TerminalFrame::catchInterrupt();
        transfers::OnDownload(session.frame);
        TerminalFrame::releaseInterrupt();
        if (outcome(session, errorsBefore) != ExitOk) {
            status = ExitFailed;
            // A cancel drops the remaining folders; after any other failure the next folder is
            // still tried, but the exit status stays failed.
            if (session.ui.status(PaneState) == "Canceled")
                break;
        }
    }
    return status;
}

int runGet(CliSession& session, const CliOptions& options) {
    std::error_code ec;
    const fs::path folder = fs::absolute(options.toDir.empty() ? fs::path(".") : fs::path(options.toDir), ec);
    if (ec || !fs::is_directory(folder, ec)) {
        std::cerr << "error: not a folder: " << options.toDir << std::endl;
        return ExitFailed;
    }
    if (!session.list()) {
        std::cerr << "error: the player could not be listed" << std::endl;
        return ExitFailed;
    }
    if (!selectRowsByName(session, options.args))
        return ExitFailed;
    // Normalising turns "/home/u/." (the default folder made absolute) into "/home/u/".
    session.ui.setPcSide(folderWithSlash(folder.lexically_normal()), {});
    session.ui.setQuestionAnswer(options.overwrite);
    session.ui.setStatusText(PaneState, "");
    const int errorsBefore = session.ui.errorsShown();
    TerminalFrame::catchInterrupt();
    transfers::OnUpload(session.frame);
    TerminalFrame::releaseInterrupt();
    return outcome(session, errorsBefore);
}

}  // namespace cli

// SPDX-License-Identifier: GPL-3.0-or-later
// get: the named player files, in the order given, into one PC folder. Names the player
// does not have are reported and the others go on.

#include "cli/Interrupts.h"
#include "cli/PlayerNames.h"
#include "cli/PrintableText.h"
#include "cli/TransferCommands.h"
#include "cli/TransferSummary.h"
#include "transfers/TransferCommands.h"

#include <filesystem>
#include <iostream>

namespace cli {

using namespace playerfiles;
namespace fs = std::filesystem;

// Copies player files to a folder by setting up the window port as a user would and then running
// the shared upload operation. The folder is checked before the player is listed, so a wrong path
// costs no device traffic. Names are resolved to rows, the rows are selected in the port, and the
// operation's report is turned into summary lines afterwards. Missing names do not stop the
// others, but they keep the exit status from being ExitOk through the summary.
int runGet(CliSession& session, const CliOptions& options) {
    std::error_code ec;
    // The error_code forms report a problem in `ec` instead of throwing.
    const fs::path folder = fs::absolute(options.toDir.empty() ? fs::path(".") : fs::path(options.toDir), ec);
    if (ec || !fs::is_directory(folder, ec)) {
        std::cerr << "error: not a folder: " << printable(options.toDir) << std::endl;
        return ExitFailed;
    }
    if (!session.list()) {
        std::cerr << "error: the " << session.memoryName() << " could not be listed" << std::endl;
        return ExitFailed;
    }
    TransferSummary summary;
    const NamedRows named = findPlayerRows(session, options.args);
    for (const std::string& name : named.missing)
        summary.skipped(name, std::string("is not on the ") + session.memoryName());

    if (!named.rows.empty()) {
        // Kept beside the rows, since the report has no entry to name a file that was not reached.
        std::vector<std::string> rowNames;
        for (int row : named.rows)
            rowNames.push_back(session.ui.playerRowText(row, 0));
        // Normalizing removes "." and ".." parts, so the default folder "/home/u/." becomes
        // "/home/u/"; the slash is added only where it is not there yet.
        std::string target = folder.lexically_normal().string();
        if (target.back() != '/')
            target += '/';
        session.ui.setPcSide(target, {});
        // OnUpload receives just the hub, so the folder, the rows and the answers have to be in
        // the port before it runs.
        session.ui.selectPlayerRows(named.rows);
        session.ui.setQuestionAnswer(options.overwrite);
        session.ui.setQuietBoxes(true);
        {
            InterruptGuard guard(InterruptMode::Cancel);
            // The report below says more than the operation's 1/0.
            static_cast<void>(transfers::OnUpload(session.frame));
        }
        const OperationReport& report = session.frame.report;
        session.ui.finishProgress(report.outcome == Outcome::Completed);
        // The report follows the rows in order; rows after a failure or cancel are not in it.
        std::size_t reported = 0;
        for (const FileReport& file : report.files) {
            switch (file.result) {
            case FileResult::Done: summary.copied(file.name); break;
            case FileResult::Skipped: summary.skipped(file.name, file.reason); break;
            // Failures are also printed in full ahead of the summary; a cancelled file goes into
            // the summary alone.
            case FileResult::Failed:
                std::cerr << "error: " << printable(file.name) << ": " << printable(file.reason) << std::endl;
                summary.failed(file.name, file.reason);
                break;
            case FileResult::Cancelled: summary.failed(file.name, file.reason); break;
            }
            ++reported;
        }
        // One reason serves all the rows left over. With 5 rows and 3 reports, rows 3 and 4
        // (counting from 0) are noted as not copied.
        const std::string why = report.outcome == Outcome::Cancelled ? "(cancelled)" : "(" + report.reason + ")";
        for (std::size_t i = reported; i < named.rows.size(); ++i)
            summary.notCopied(rowNames[i], why);
    }
    std::cerr << printable(summary.text()) << std::endl;
    // The caught signal outlives the guard, so it can still be asked for here.
    if (const int signal = InterruptGuard::caughtSignal())
        return exitAfterSignal(signal);
    return summary.everyFileCopied() ? ExitOk : ExitFailed;
}

}  // namespace cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PlayerCommands.h"

#include "cli/Interrupts.h"
#include "cli/PlayerNames.h"
#include "cli/PrintableText.h"
#include "link/MemoryChoice.h"
#include "playerfiles/Delete.h"
#include "playerfiles/Format.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <unistd.h>

namespace cli {

using namespace playerfiles;
using nlohmann::json;

namespace {

// Runs the commands that report on or change the player itself, each on a session whose memory is
// already selected. They begin with a listing, which fills the rows, the file table and the
// capacity texts that the output is built from. Delete and format are handed over through the
// window port: rows or an answer are set there, the shared operation runs under a Finish guard,
// and its report decides the exit status. Data goes to stdout and messages to stderr, so the
// output can be piped.
constexpr int JsonIndent = 2;

// Player names are UTF-8 made from UTF-16; anything that is not is shown replaced, not refused.
void printJson(const json& value) {
    std::cout << value.dump(JsonIndent, ' ', false, json::error_handler_t::replace) << '\n';
}

void printCapacity(const CliSession& session) {
    for (int pane : {PaneTotal, PaneUsed, PaneAvail})
        std::cout << session.ui.status(pane) << '\n';
}

json capacityJson(const CliSession& session) {
    const PlayerFileTable& table = session.frame.table;
    // The exact byte counts come from the table; the texts are the port's status panes, the same
    // ones that printCapacity writes.
    return {{"totalBytes", table.ul_totalmemory},
            {"freeBytes", table.ul_availmemory},
            {"nominalBytes", nominalSize(table.ul_totalmemory)},
            {"texts", {session.ui.status(PaneTotal), session.ui.status(PaneUsed), session.ui.status(PaneAvail)}}};
}

bool listOrSay(CliSession& session) {
    // Says the failure itself, so callers only have to return ExitFailed.
    if (!session.list()) {
        std::cerr << "error: the " << session.memoryName() << " could not be listed" << std::endl;
        return false;
    }
    // A count above the limit is a note and not an error: the command goes on with the files that
    // were listed.
    const int announced = session.frame.table.announcedFiles;
    if (announced > playerfiles::MaxPlayerFiles)
        std::cerr << "note: the player announced " << announced << " files; only the first "
                  << playerfiles::MaxPlayerFiles << " are listed and can be worked on" << std::endl;
    return true;
}

}  // namespace

int runInfo(CliSession& session, const CliOptions& options) {
    // The byte that selectMemory stored is read again here; the player is not asked a second time.
    const unsigned char presence = session.presence();
    const bool internal = playerlink::internalOffered(presence);
    const bool card = playerlink::cardOffered(presence);
    if (!internal && !card) {
        // Nothing to select or list: say so rather than name a memory that is not there.
        if (options.json) {
            // Keeps the same keys as the normal answer, with null where there is nothing to say,
            // so a script can read both alike.
            printJson({{"device", session.channel.path()},
                       {"memories", {{"internal", false}, {"card", false}}},
                       {"selected", nullptr},
                       {"capacity", nullptr}});
        } else {
            std::cout << "internal memory: absent\ncard: absent\nselected: none (the player offers no memory)\n";
        }
        // A player without memory is a valid answer to info and not a failure.
        return ExitOk;
    }
    if (!listOrSay(session))
        return ExitFailed;
    if (options.json) {
        printJson({{"device", session.channel.path()},
                   {"memories", {{"internal", internal}, {"card", card}}},
                   {"selected", session.link.f_internal == playerlink::InternalMemorySelected ? "internal" : "card"},
                   {"capacity", capacityJson(session)}});
        return ExitOk;
    }
    std::cout << "internal memory: " << (internal ? "present" : "absent") << '\n'
              << "card: " << (card ? "inserted" : "absent") << '\n'
              << "selected: " << session.memoryName() << '\n';
    printCapacity(session);
    return ExitOk;
}

int runList(CliSession& session, const CliOptions& options) {
    if (!listOrSay(session))
        return ExitFailed;
    const auto& rows = session.ui.rows();
    const PlayerFileTable& table = session.frame.table;
    // The rows and the table are separate lists, so a row beyond the table's end gets size 0
    // instead of a read out of range.
    auto sizeOf = [&](std::size_t row) { return row < table.szFileLength.size() ? table.szFileLength[row] : 0u; };
    if (options.json) {
        json files = json::array();
        // The short name is guarded like the size and is empty for a row the table does not reach.
        for (std::size_t row = 0; row < rows.size(); ++row)
            files.push_back(
                {{"name", rows[row][0]},
                 {"shortName", row < table.szFilename.size() ? compactShortName(table.szFilename[row]) : ""},
                 {"size", sizeOf(row)},
                 {"sizeText", rows[row][1]},
                 {"type", rows[row][2]}});
        printJson({{"memory", session.link.f_internal == playerlink::InternalMemorySelected ? "internal" : "card"},
                   {"files", files},
                   {"capacity", capacityJson(session)}});
        return ExitOk;
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // The long form shows the size and type as the port's texts; the short form gives the size
        // as a plain byte count, which is easier to sort or add up.
        if (options.longListing)
            std::cout << printable(rows[row][0]) << '\t' << rows[row][1] << '\t' << rows[row][2] << '\n';
        else
            std::cout << printable(rows[row][0]) << '\t' << sizeOf(row) << '\n';
    }
    if (options.longListing)
        printCapacity(session);
    return ExitOk;
}

int runRemove(CliSession& session, const CliOptions& options) {
    if (!listOrSay(session))
        return ExitFailed;
    const NamedRows named = findPlayerRows(session, options.args);
    for (const std::string& name : named.missing)
        std::cerr << "error: not on the " << session.memoryName() << ": " << printable(name) << std::endl;
    // One unknown name stops the whole delete, even if the others were found. The loop above has
    // already printed all the missing names, so they can be corrected in one go.
    if (!named.missing.empty()) {
        std::cerr << "nothing was deleted" << std::endl;
        return ExitFailed;  // a mistyped name may mean the wrong files were meant
    }
    // OnDelete takes only the hub, so the selection in the port is what tells it which rows to
    // delete.
    session.ui.selectPlayerRows(named.rows);
    {
        // The guard covers only the delete. Ctrl-C during the listing or the name search still
        // meets the handlers that stood before.
        InterruptGuard guard(InterruptMode::Finish,
                             "the delete is running and cannot be interrupted: waiting for it to finish");
        OnDelete(session.frame);
    }
    const OperationReport& report = session.frame.report;
    // Any outcome other than Completed counts as a failure, a cancelled one included.
    if (report.outcome == Outcome::Completed)
        return ExitOk;
    std::cerr << "error: " << printable(report.reason) << std::endl;
    return ExitFailed;
}

int runFormat(CliSession& session, const CliOptions& options) {
    // Tested before the listing, so a script that forgot --yes ends with a usage error before this
    // function talks to the player.
    if (!options.yes && !::isatty(STDIN_FILENO)) {
        std::cerr << "error: format asks before it deletes everything; with no terminal to ask, pass --yes"
                  << std::endl;
        return ExitUsage;
    }
    // The format wait uses the capacity of the memory's last listing; a listing that fails
    // leaves it unknown, and the format itself reports a player that does not answer.
    static_cast<void>(session.list());
    if (options.yes) {
        // The answer is left in the port for the operation to find, so the format does not stop to
        // ask.
        session.ui.setQuestionAnswer(true);
    } else {
        // Asked here, before the guard stands, so that Ctrl-C at the question still ends
        // the program with nothing done.
        const MessageAnswer answer =
            session.ui.messageBox(session.frame.texts.szMsgFormatQ, session.frame.texts.AppTitle, MessageIcon::Question,
                                  MessageButtons::YesNo);
        // A No is passed on as well: OnFormat still runs, and its Cancelled outcome leads to the
        // "not confirmed" message below.
        session.ui.setQuestionAnswer(answer == MessageAnswer::Yes, false);
    }
    {
        InterruptGuard guard(InterruptMode::Finish,
                             "the format is running and cannot be interrupted: waiting for it to finish");
        OnFormat(session.frame);
    }
    const OperationReport& report = session.frame.report;
    // Only a completed format gives ExitOk. A format that was declined ends with ExitFailed too,
    // so a script cannot take it for a format that was done.
    switch (report.outcome) {
    case Outcome::Completed: return ExitOk;
    case Outcome::Cancelled: std::cerr << "format: not confirmed, nothing was changed" << std::endl; return ExitFailed;
    case Outcome::Failed: std::cerr << "error: " << printable(report.reason) << std::endl; return ExitFailed;
    }
    // Reached only if the outcome holds none of the three values; it gives the function a result
    // on that path as well.
    return ExitFailed;
}

}  // namespace cli

#include "cli/PlayerCommands.h"

#include "link/MemoryChoice.h"
#include "link/MemorySelection.h"
#include "playerfiles/Delete.h"
#include "playerfiles/Format.h"

#include <algorithm>
#include <iostream>
#include <unistd.h>

namespace cli {

using namespace playerfiles;

namespace {

void printCapacity(const CliSession& session) {
    for (int pane : {PaneTotal, PaneUsed, PaneAvail})
        std::cout << session.ui.status(pane) << '\n';
}

const char* memoryName() { return playerlink::f_internal == 1 ? "internal memory" : "card"; }

}  // namespace

int runInfo(CliSession& session) {
    const unsigned char presence = session.presence();
    std::cout << "internal memory: " << (playerlink::internalOffered(presence) ? "present" : "absent") << '\n'
              << "card: " << (playerlink::cardOffered(presence) ? "inserted" : "absent") << '\n'
              << "selected: " << memoryName() << '\n';
    if (!session.list()) {
        std::cerr << "error: the " << memoryName() << " could not be listed" << std::endl;
        return ExitFailed;
    }
    printCapacity(session);
    return ExitOk;
}

int runList(CliSession& session) {
    if (!session.list()) {
        std::cerr << "error: the " << memoryName() << " could not be listed" << std::endl;
        return ExitFailed;
    }
    for (const auto& row : session.ui.rows())
        std::cout << row[0] << '\t' << row[1] << '\t' << row[2] << '\n';
    printCapacity(session);
    return ExitOk;
}

bool selectRowsByName(CliSession& session, const std::vector<std::string>& names) {
    std::vector<int> rows;
    std::vector<std::string> missing;
    const auto& listed = session.ui.rows();
    for (const std::string& name : names) {
        auto it = std::find_if(listed.begin(), listed.end(), [&](const auto& row) { return row[0] == name; });
        if (it == listed.end())
            missing.push_back(name);
        else
            rows.push_back(static_cast<int>(it - listed.begin()));
    }
    for (const std::string& name : missing)
        std::cerr << "error: not on the player: " << name << std::endl;
    if (!missing.empty())
        return false;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    session.ui.selectPlayerRows(rows);
    return true;
}

int runRemove(CliSession& session, const CliOptions& options) {
    if (!session.list()) {
        std::cerr << "error: the " << memoryName() << " could not be listed" << std::endl;
        return ExitFailed;
    }
    if (!selectRowsByName(session, options.args))
        return ExitFailed;  // nothing is deleted unless every name was found
    const int errorsBefore = session.ui.errorsShown();
    OnDelete(session.frame);
    return session.ui.errorsShown() == errorsBefore ? ExitOk : ExitFailed;
}

int runFormat(CliSession& session, const CliOptions& options) {
    if (!options.yes && !::isatty(STDIN_FILENO)) {
        std::cerr << "error: format asks before it deletes everything; with no terminal to ask, pass --yes"
                  << std::endl;
        return ExitUsage;
    }
    // The format wait uses the capacity of the memory's last listing.
    session.list();
    session.ui.setQuestionAnswer(options.yes ? std::optional<bool>(true) : std::nullopt);
    session.ui.setStatusText(PaneState, "");
    const int errorsBefore = session.ui.errorsShown();
    OnFormat(session.frame);
    if (session.ui.errorsShown() != errorsBefore)
        return ExitFailed;
    if (session.ui.status(PaneState).empty()) {
        std::cerr << "format: not confirmed, nothing was changed" << std::endl;
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace cli

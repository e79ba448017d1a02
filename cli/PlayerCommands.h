#pragma once
// The commands of playerdesk-cli that work on the player's files. Each returns the
// program's exit status.

#include "cli/CliOptions.h"
#include "cli/CliSession.h"

namespace cli {

int runInfo(CliSession& session);
int runList(CliSession& session);
int runRemove(CliSession& session, const CliOptions& options);
int runFormat(CliSession& session, const CliOptions& options);

// Selects the player rows whose display names are `names`; every name must be found.
// Reports the missing ones on standard error and returns false when any is missing.
bool selectRowsByName(CliSession& session, const std::vector<std::string>& names);

}  // namespace cli

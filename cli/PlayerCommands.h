// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of playerdesk-cli that look at or change the player's files as a whole:
// info, ls, rm and format. Each returns the program's exit status.

#include "cli/CliOptions.h"
#include "cli/CliSession.h"

namespace cli {

int runInfo(CliSession& session, const CliOptions& options);
int runList(CliSession& session, const CliOptions& options);
int runRemove(CliSession& session, const CliOptions& options);
int runFormat(CliSession& session, const CliOptions& options);

}  // namespace cli

#pragma once
// put and get of playerdesk-cli: the DownLoad and UpLoad commands with a terminal
// progress bar; Ctrl-C cancels the transfer as the Cancel button does.

#include "cli/CliOptions.h"
#include "cli/CliSession.h"

namespace cli {

int runPut(CliSession& session, const CliOptions& options);
int runGet(CliSession& session, const CliOptions& options);

}  // namespace cli

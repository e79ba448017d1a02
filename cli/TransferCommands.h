// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// put and get of playerdesk-cli: the DownLoad and UpLoad commands with a terminal progress
// bar. Every named file is accounted for: files the player or the folder cannot take are
// skipped with their reason and the rest go on; a closing summary names each file that was
// not copied and why. Ctrl-C, SIGTERM and SIGHUP cancel as the Cancel button does.

#include "cli/CliOptions.h"
#include "cli/CliSession.h"

namespace cli {

int runPut(CliSession& session, const CliOptions& options);
int runGet(CliSession& session, const CliOptions& options);

}  // namespace cli

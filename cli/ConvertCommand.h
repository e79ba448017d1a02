// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// convert of playerdesk-cli: voice recordings (G.726) to MP3 files beside them, named by
// appending ".mp3", with the conversion component the converter window uses. It needs no
// player. Files it cannot take are skipped with their reason; an output that exists is
// never replaced. Ctrl-C, SIGTERM and SIGHUP stop the running conversion, which leaves no
// output, and the files after it are not converted.

#include "cli/CliOptions.h"

namespace cli {

int runConvert(const CliOptions& options);

}  // namespace cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// convert of playerdesk-cli: voice recordings (G.726) to MP3 files beside them (or in the
// output folder), named by appending ".mp3", with the conversion component the converter
// window uses, several files at once (--jobs, one per core by default). It needs no player.
// Files it cannot take are skipped with their reason; an output that exists is never
// replaced. Ctrl-C, SIGTERM and SIGHUP stop every running conversion, which leaves no
// output, and no further file is converted. Results come in the order the files were named.

#include "cli/CliOptions.h"

namespace cli {

int runConvert(const CliOptions& options);

}  // namespace cli

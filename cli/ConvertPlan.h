// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which of the files named to convert are taken, and where each MP3 file goes: a voice file
// is a readable regular file whose name ends in ".g726" (ASCII case ignored); its MP3 file
// is its path with ".mp3" appended, or its name with ".mp3" in the output folder; an MP3 file
// that exists is never replaced. Each file that is not taken has its reason in words.

#include "cli/Cause.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

struct PlannedVoiceFile {
    std::string given;   // as named
    std::string output;  // the MP3 file's path
    std::uint64_t size = 0;
    Cause refusal;  // why it is not converted; empty: it is
};

// The refusal of a file whose MP3 file `output` exists: it is never replaced.
Cause outputExists(const std::string& output);

// In the order named. `outputDir` empty: each MP3 file beside its voice file.
std::vector<PlannedVoiceFile> planConversions(const std::vector<std::string>& given, const std::string& outputDir);

}  // namespace cli

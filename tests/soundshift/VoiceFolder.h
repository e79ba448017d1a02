// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private folder of voice files for the converter's tests: speech-like audio encoded as
// the player records it (headerless G.726), and the names of what else is in the folder.

#include "VoiceTools.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

namespace voicetest {

class VoiceFolder {
public:
    // A voice file `name` of `seconds` at `kbps` (after `silentSeconds` of silence); its
    // path, or empty with a test failure when the tools failed.
    std::string voiceFile(const std::string& name, double seconds, int kbps = 32, double silentSeconds = 0);
    std::string file(const std::string& name) const { return dir_.file(name); }
    const std::string& path() const { return dir_.path(); }
    // The names in the folder, sorted.
    std::vector<std::string> names() const;

private:
    testsupport::TempDir dir_;
};

}  // namespace voicetest

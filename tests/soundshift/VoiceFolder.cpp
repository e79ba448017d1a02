// SPDX-License-Identifier: GPL-3.0-or-later
#include "VoiceFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace voicetest {

// Makes a raw speech signal, encodes it as G.726 next to it and deletes the raw file whether or
// not that worked, so names() shows only the voice and what a test adds. A failed first step skips
// the encoding and passes its message on to the EXPECT.
std::string VoiceFolder::voiceFile(const std::string& name, double seconds, int kbps, double silentSeconds) {
    const std::string raw = dir_.file(name + ".raw.tmp");
    const std::string path = dir_.file(name);
    const std::string made = makeSpeech(raw, seconds, silentSeconds);
    const std::string encoded = made.empty() ? encodeG726(raw, kbps, path) : made;
    std::filesystem::remove(raw);
    EXPECT_EQ(encoded, "");
    return encoded.empty() ? path : std::string();
}

std::vector<std::string> VoiceFolder::names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace voicetest

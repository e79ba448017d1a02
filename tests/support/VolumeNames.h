// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of a simulated memory's files as the player list shows them: the long name,
// or "NAME.EXT" from the short entry when there is none.

#include "platform/CodePage.h"
#include "playersim/fat/FatVolume.h"

#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> volumeDisplayNames(const playersim::FatVolume& volume) {
    constexpr std::size_t BaseBytes = 8;
    constexpr std::size_t ShortEntryBytes = 11;
    std::vector<std::string> names;
    for (const playersim::FatFileInfo& f : volume.list()) {
        if (!f.longName.empty()) {
            names.push_back(platform::utf16ToUtf8(std::u16string(f.longName.begin(), f.longName.end())));
        } else {
            std::string text(f.shortEntry.begin(), f.shortEntry.begin() + BaseBytes);
            text += '.';
            text.append(f.shortEntry.begin() + BaseBytes, f.shortEntry.begin() + ShortEntryBytes);
            names.push_back(text);
        }
    }
    return names;
}

}  // namespace testsupport

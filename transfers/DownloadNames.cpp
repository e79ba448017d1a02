// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/DownloadNames.h"

#include "transfers/NameText.h"

namespace transfers {

// Only the "g" goes: "memo.g726" becomes "memo.726", while "memo.G726" stays as it is.
std::string playerNameFor(const std::string& pcName) {
    if (endsWith(pcName, "g726"))
        return pcName.substr(0, pcName.size() - 4) + "726";
    return pcName;
}

bool rowNamesFile(const std::string& rowName, const std::string& pcName) {
    const std::string upperName = upperAscii(pcName);
    // Names under four characters are taken whole, as the subtraction would wrap below zero.
    const std::string lastFour = upperName.size() < 4 ? upperName : upperName.substr(upperName.size() - 4);
    if (lastFour != "G726")
        return upperAscii(rowName) == upperName;
    return rowName == replaceAll(upperName, "G726", "726");
}

}  // namespace transfers

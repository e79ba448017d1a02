// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/NameList.h"

#include <algorithm>

namespace transfers {

std::string nameList(const std::vector<std::string>& names, std::size_t shown) {
    if (names.empty())
        return {};
    const std::size_t listed = std::min(names.size(), std::max<std::size_t>(shown, 1));
    const std::size_t rest = names.size() - listed;
    std::string text = names.front();
    for (std::size_t i = 1; i < listed; ++i)
        text += (i + 1 == listed && rest == 0 ? " and " : ", ") + names[i];
    if (rest > 0)
        text += " and " + std::to_string(rest) + " more";
    return text;
}

}  // namespace transfers

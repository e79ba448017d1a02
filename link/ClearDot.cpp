// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ClearDot.h"

namespace playerlink {

std::string ClearDot(std::string_view text) {
    std::string result(text);
    // The index runs from size - 1 down to 1, so empty and one-character texts skip the loop.
    for (std::size_t i = result.size(); i-- > 1;) {
        if (result[i] == '.') {
            result.erase(i, 1);
            break;
        }
    }
    return result;
}

}  // namespace playerlink

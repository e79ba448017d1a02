// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Expected sequences of requests and events are written in parts and joined.

#include <string>
#include <vector>

namespace testsupport {

// `a`, then `b`.
inline std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace testsupport

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small text rules the transfers apply to file names.

#include <string>
#include <string_view>

namespace transfers {

// ASCII letters upper-cased; other bytes (UTF-8 sequences included) unchanged.
std::string upperAscii(std::string_view text);

// Every occurrence of `from` replaced by `to`.
std::string replaceAll(std::string text, std::string_view from, std::string_view to);

bool endsWith(std::string_view text, std::string_view tail);

}  // namespace transfers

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

// What a FAT long name cannot hold: the control characters below this, and these.
constexpr char16_t FirstPrintableInFatNames = 0x20;
constexpr std::u16string_view RefusedInFatNames = u"\"*/:<>?\\|";

// The characters of the UTF-8 `name` a FAT long name cannot hold, each once, in the order
// they come, apart by spaces; empty when it holds none.
std::string charactersNoFatNameHolds(std::string_view name);

}  // namespace transfers

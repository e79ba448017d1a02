// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

namespace playerlink {

// The short-name text without its last '.': the form request packets name a file by.
// The '.' is looked for from the last character down to the second one, so a 12-character
// "SONG    .MP3" gives the 11 stored characters "SONG    MP3". A text with no '.' there
// is returned unchanged.
std::string ClearDot(std::string_view text);

}  // namespace playerlink

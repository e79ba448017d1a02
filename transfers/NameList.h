// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Many files named in one line of text: the first few names, then how many more, so that a
// thousand files with one cause still make a short line ("a.mp3, b.mp3, c.mp3 and 742 more").

#include <cstddef>
#include <string>
#include <vector>

namespace transfers {

// The names a list shows before it counts the rest.
inline constexpr std::size_t FirstNamesShown = 3;

// "a", "a and b", "a, b and c", then "a, b, c and 1 more"; empty for no names. At least one
// name is shown.
std::string nameList(const std::vector<std::string>& names, std::size_t shown = FirstNamesShown);

}  // namespace transfers

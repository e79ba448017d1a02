// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names reach the terminal from the player and the PC's folders, and either may hold control
// characters: an ESC would colour or move the terminal, a newline forge a line of output.
// Every text the program prints that may hold a name goes through printable(), which writes
// such characters as C escapes, as `ls -b` does.

#include <string>
#include <string_view>

namespace cli {

// `text` with control characters (C0, DEL, and the C1 controls in UTF-8), bytes that are not
// UTF-8, and the backslash itself written as escapes: "\n", "\t", "\r", "\\", else "\ooo"
// in octal for each byte. Printable UTF-8 stays as it is.
std::string printable(std::string_view text);

}  // namespace cli

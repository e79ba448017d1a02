// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cause of the closing summary, worded for several files at once. A cause is written for
// one file, as what follows its name ("a.mp3 exists on the player"); for several files its
// opening is put in the plural ("3 files exist on the player"). Only the openings of the
// program's own causes are known: any other cause (one with its own subject, such as "the
// player refused it") has no plural form and is shown as it is.

#include <optional>
#include <string>

namespace cli {

// What follows "N files" for `cause`, or nothing when its opening is not a known one.
std::optional<std::string> pluralCause(const std::string& cause);

}  // namespace cli

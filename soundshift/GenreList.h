// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The genre list of the tag fields: 148 entries, numbers 0 to 147, each "NN - Name" (two
// digits below 100); the position in the list is the genre number.

#include <QStringList>

namespace soundshift {

constexpr int GenreCount = 148;

QStringList genreList();

}  // namespace soundshift

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The converter's number-to-text conversion: a number that is not negative gets a space
// before it (50 gives " 50", -3 gives "-3"), as its log texts and progress pane show them.

#include <QString>

namespace soundshift {

inline QString Str(long long number) {
    return number >= 0 ? QStringLiteral(" %1").arg(number) : QString::number(number);
}

}  // namespace soundshift

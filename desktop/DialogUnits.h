// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialog units of the program's dialog templates turned into pixels: a horizontal unit
// is a quarter and a vertical unit an eighth of the dialog font's average character
// cell, about 7 x 16 pixels for the templates' fonts.

#include <QRect>

namespace dialogunits {

constexpr int toPixelsX(int units) { return units * 7 / 4; }
constexpr int toPixelsY(int units) { return units * 2; }

inline QRect toPixels(int x, int y, int width, int height) {
    return {toPixelsX(x), toPixelsY(y), toPixelsX(width), toPixelsY(height)};
}

}  // namespace dialogunits

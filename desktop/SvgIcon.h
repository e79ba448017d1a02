// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Icons drawn from SVG pictures only when first drawn, once for each size and mode: the
// window's first paint then draws only the pictures it shows (Qt's own SVG icons read a
// picture when it is added and again for every size drawn), and those come from the
// drawings kept by earlier starts (SvgPictureCache).

#include <QIcon>
#include <QString>

namespace desktop {

// The icon of the picture at `normal`; `selected` (optional) is drawn for the selected mode.
QIcon svgIcon(const QString& normal, const QString& selected = QString());

}  // namespace desktop

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Icons drawn from SVG pictures, each read once and only when it is first drawn: the window's
// first paint then reads only the pictures it shows, and each of them once (Qt's own SVG
// icons read a picture when it is added and again for every size drawn).

#include <QIcon>
#include <QString>

namespace desktop {

// The icon of the picture at `normal`; `selected` (optional) is drawn for the selected mode.
QIcon svgIcon(const QString& normal, const QString& selected = QString());

}  // namespace desktop

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the folder tree and the file lists share to draw their rows over a tiled picture:
// the rows' base colour made transparent while there is a picture, their text in a colour
// that stands out from the picture, and the tiles painted under a part of the view.

class QAbstractItemView;
class QColor;
class QPixmap;
class QPoint;
class QRect;

namespace skins {

// With a picture the rows are drawn on the tiles, their text (and disabled text) dark on a
// light picture and light on a dark one, whatever the palette; without one the view takes
// the palette's own colours. Selected rows keep the palette's highlight colours.
void showTilesThroughRows(QAbstractItemView& view, const QPixmap* picture);
// Whether `picture` is light on the whole (its mean luminance), so that dark text stands out.
bool isLightPicture(const QPixmap& picture);
// Paints `area` of the view's viewport with `picture` tiled from `origin`: a brush tiles
// without stepping through the picture's size, clipped to what is painted.
void paintTiles(QAbstractItemView& view, const QRect& area, const QPixmap& picture, const QPoint& origin);

}  // namespace skins

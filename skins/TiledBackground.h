#pragma once
// What the folder tree and the file lists share to draw their rows over a tiled picture:
// the rows' base colour made transparent while there is a picture, and the tiles painted
// under a part of the view.

class QAbstractItemView;
class QPixmap;
class QPoint;
class QRect;

namespace skins {

// With a picture the rows are drawn on the tiles; without one the view paints plain.
void showTilesThroughRows(QAbstractItemView& view, bool tiled);
// Paints `area` of the view's viewport with `picture` tiled from `origin`: a brush tiles
// without stepping through the picture's size, clipped to what is painted.
void paintTiles(QAbstractItemView& view, const QRect& area, const QPixmap& picture, const QPoint& origin);

}  // namespace skins

#include "skins/TiledBackground.h"

#include <QAbstractItemView>
#include <QBrush>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTransform>

namespace skins {

void showTilesThroughRows(QAbstractItemView& view, bool tiled) {
    QPalette colours = view.palette();
    colours.setColor(QPalette::Base, tiled ? QColor(Qt::transparent) : QPalette().color(QPalette::Base));
    view.setPalette(colours);
    view.viewport()->update();
}

void paintTiles(QAbstractItemView& view, const QRect& area, const QPixmap& picture, const QPoint& origin) {
    QPainter painter(view.viewport());
    QBrush tiles(picture);
    tiles.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
    painter.fillRect(area, tiles);
}

}  // namespace skins

// SPDX-License-Identifier: GPL-3.0-or-later
#include "skins/TiledBackground.h"

#include <QAbstractItemView>
#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
#include <QTransform>
#include <QTreeView>
#include <algorithm>

namespace skins {

namespace {

// The picture is judged on a small copy: its mean is what a reader's eye sees behind text.
constexpr int SampleSide = 16;
constexpr double LightPicture = 0.5;  // mean relative luminance above which text goes dark
// Qt's raster engine hands a fill of more than 95 rows to its thread pool and waits for
// it; for a view's background that hand-off (and, at the first paint, starting the pool's
// threads) costs more than the fill itself. Bands of this many rows are filled in place.
constexpr int BandRows = 64;

double meanLuminance(const QPixmap& picture) {
    const QImage sample = picture.toImage()
                              .scaled(SampleSide, SampleSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < sample.height(); ++y)
        for (int x = 0; x < sample.width(); ++x) {
            const QColor colour = sample.pixelColor(x, y);
            sum += 0.2126 * colour.redF() + 0.7152 * colour.greenF() + 0.0722 * colour.blueF();
        }
    const int pixels = sample.width() * sample.height();
    return pixels > 0 ? sum / pixels : 1.0;
}

// The text colour that stands out from a light or a dark picture.
QColor textColourOver(bool lightPicture, bool disabled) {
    if (disabled)
        return lightPicture ? QColor(120, 120, 120) : QColor(160, 160, 160);
    return lightPicture ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace

bool isLightPicture(const QPixmap& picture) { return meanLuminance(picture) > LightPicture; }

void showTilesThroughRows(QAbstractItemView& view, const QPixmap* picture) {
    QPalette colours = view.palette();
    const QPalette own;                                      // the application's palette
    const bool light = picture && isLightPicture(*picture);  // judged once per picture
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        colours.setColor(group, QPalette::Base, picture ? QColor(Qt::transparent) : own.color(group, QPalette::Base));
        const QColor text = picture ? textColourOver(light, disabled) : own.color(group, QPalette::Text);
        colours.setColor(group, QPalette::Text, text);
        // The tree's expand arrows are drawn in the window text colour.
        colours.setColor(group, QPalette::WindowText, picture ? text : own.color(group, QPalette::WindowText));
    }
    view.setPalette(colours);
    // The header and the scroll bars are not drawn over the picture: they keep the
    // palette's own colours.
    for (QWidget* frame :
         {static_cast<QWidget*>(view.verticalScrollBar()), static_cast<QWidget*>(view.horizontalScrollBar())})
        frame->setPalette(own);
    if (auto* tree = qobject_cast<QTreeView*>(&view))
        tree->header()->setPalette(own);
    view.viewport()->update();
}

void paintTiles(QAbstractItemView& view, const QRect& area, const QPixmap& picture, const QPoint& origin) {
    QPainter painter(view.viewport());
    QBrush tiles(picture);
    tiles.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
    for (int top = area.top(); top <= area.bottom(); top += BandRows)
        painter.fillRect(QRect(area.left(), top, area.width(), std::min(BandRows, area.bottom() + 1 - top)), tiles);
}

}  // namespace skins

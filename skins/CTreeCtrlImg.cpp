// SPDX-License-Identifier: GPL-3.0-or-later
#include "skins/CTreeCtrlImg.h"

#include "skins/SkinPicture.h"
#include "skins/TiledBackground.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

// Draws a folder tree over an optional tiled picture. SetBkImage stores the loaded picture, or
// none, in m_bitmap; paintEvent then lays the tiles from tileOrigin before the base class paints
// the folders over them.
CTreeCtrlImg::CTreeCtrlImg(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

bool CTreeCtrlImg::SetBkImage(const QString& path) {
    setBackground(skins::loadPicture(path));
    return hasBackground();
}

bool CTreeCtrlImg::SetBkImage(int resource) {
    setBackground(skins::resourcePicture(resource));
    return hasBackground();
}

void CTreeCtrlImg::setBackground(std::optional<QPixmap> picture) {
    m_bitmap = std::move(picture);
    skins::showTilesThroughRows(*this, m_bitmap ? &*m_bitmap : nullptr);
}

QPoint CTreeCtrlImg::tileOrigin() const {
    const int top = topLevelItemCount() > 0 ? visualItemRect(topLevelItem(0)).top() : 0;
    // The left edge comes from the scroll bar because the root item's own rectangle starts after
    // its indentation; a bar value of 30 gives x = -30.
    return {-horizontalScrollBar()->value(), top};
}

void CTreeCtrlImg::paintEvent(QPaintEvent* event) {
    if (m_bitmap)
        skins::paintTiles(*this, event->rect(), *m_bitmap, tileOrigin());
    QTreeWidget::paintEvent(event);
}

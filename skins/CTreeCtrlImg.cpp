// SPDX-License-Identifier: GPL-3.0-or-later
#include "skins/CTreeCtrlImg.h"

#include "skins/SkinPicture.h"
#include "skins/TiledBackground.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

// Setting a picture stores it in m_bitmap and adapts the palette; paintEvent then lays the tiles
// on the viewport before the base class draws its rows over them. For keys, selectionCommand
// withholds the selection and restarts keyRest_, whose timeout, or Enter, runs selectCurrent to
// bring the selection to the current item.
CTreeCtrlImg::CTreeCtrlImg(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    keyRest_.setSingleShot(true);
    keyRest_.setInterval(0);
    connect(&keyRest_, &QTimer::timeout, this, &CTreeCtrlImg::selectCurrent);
}

void CTreeCtrlImg::setKeySelectionDelay(int ms) { keyRest_.setInterval(ms); }

QItemSelectionModel::SelectionFlags CTreeCtrlImg::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
    // The interval doubles as the switch: at 0 the base class decides. With 300 ms, presses at 0,
    // 100 and 200 ms each restart the timer, so one selection follows at about 500 ms.
    if (keyRest_.interval() > 0 && event && event->type() == QEvent::KeyPress) {
        keyRest_.start();  // the item the keys rest on is selected then
        return QItemSelectionModel::NoUpdate;
    }
    return QTreeWidget::selectionCommand(index, event);
}

void CTreeCtrlImg::keyPressEvent(QKeyEvent* event) {
    if (keyRest_.interval() > 0 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Stopped so that the pending timeout does not fire as well; selecting first lets the base
        // class handle Enter with the selection up to date.
        keyRest_.stop();
        selectCurrent();
    }
    QTreeWidget::keyPressEvent(event);
}

void CTreeCtrlImg::selectCurrent() {
    QTreeWidgetItem* current = currentItem();
    if (current && !current->isSelected())
        setCurrentItem(current, 0, QItemSelectionModel::ClearAndSelect);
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
    // A failed load arrives here as nothing, so it also drops the previous picture.
    m_bitmap = std::move(picture);
    skins::showTilesThroughRows(*this, m_bitmap ? &*m_bitmap : nullptr);
}

QPoint CTreeCtrlImg::tileOrigin() const {
    // Relative to the viewport, so negative once scrolled: a root 40 pixels above the edge and a
    // horizontal scroll of 10 give (-10, -40).
    const int top = topLevelItemCount() > 0 ? visualItemRect(topLevelItem(0)).top() : 0;
    return {-horizontalScrollBar()->value(), top};
}

void CTreeCtrlImg::paintEvent(QPaintEvent* event) {
    if (m_bitmap)
        skins::paintTiles(*this, event->rect(), *m_bitmap, tileOrigin());
    QTreeWidget::paintEvent(event);
}

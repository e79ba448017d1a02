// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder tree of the PC folder tree view: a QTreeWidget of one column drawn over a
// background picture tiled from the root item's top and the horizontal scroll position,
// so that the tiles move with the folders; without a picture it is a plain tree. Moved through
// by keys, it can select the item the keys rest on only once they rest, so that passing a
// folder does not list it.

#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>
#include <optional>

class CTreeCtrlImg : public QTreeWidget {
    Q_OBJECT
public:
    explicit CTreeCtrlImg(QWidget* parent = nullptr);

    bool SetBkImage(const QString& path);
    bool SetBkImage(int resource);
    bool hasBackground() const { return m_bitmap.has_value(); }
    QPoint tileOrigin() const;

    // Keys move the current item at once and select it `ms` after the last key (Enter
    // selects it at once); 0 (the start): keys select as they move. Clicks select at once.
    void setKeySelectionDelay(int ms);

protected:
    void paintEvent(QPaintEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setBackground(std::optional<QPixmap> picture);

    void selectCurrent();

    std::optional<QPixmap> m_bitmap;
    mutable QTimer keyRest_;
};

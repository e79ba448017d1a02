// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder tree of the PC folder tree view: a QTreeWidget of one column drawn over a
// background picture tiled from the root item's top and the horizontal scroll position,
// so that the tiles move with the folders; without a picture it is a plain tree.

#include <QPixmap>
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setBackground(std::optional<QPixmap> picture);

    std::optional<QPixmap> m_bitmap;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report list of the PC and player file lists: a flat QTreeWidget of text columns,
// drawn over a background picture tiled from the first row, so that the pattern scrolls
// with the rows and continues below the last one. A highlighted row is filled from its
// label's left edge to the right edge; its icon stays on the tiles, blended; texts end in
// an ellipsis when they do not fit.

#include <QPixmap>
#include <QTreeWidget>
#include <optional>

class CListCtrlImg : public QTreeWidget {
    Q_OBJECT
public:
    explicit CListCtrlImg(QWidget* parent = nullptr);

    // The background from a file, or from a resource number (skins::IDB_DEFAULT). True
    // when a picture was loaded; otherwise the list has no background and paints plain.
    bool SetBkImage(const QString& path);
    bool SetBkImage(int resource);
    bool hasBackground() const { return m_bitmap.has_value(); }
    QSize tileSize() const { return m_bitmap ? m_bitmap->size() : QSize(); }

    // Rows are top-level items.
    int GetItemCount() const { return topLevelItemCount(); }
    QString GetItemText(int row, int column) const;
    void SetItemText(int row, int column, const QString& text);
    // Selected rows in ascending order.
    std::vector<int> selectedRows() const;
    void selectRows(const std::vector<int>& rows);

    // Sets `column` to `width` pixels, or wider when its header or `longestText` needs more
    // in the list's font (cells keep a margin of two spaces on each side).
    void setColumnWidthAtLeast(int column, int width, const QString& longestText = QString());
    // The width `column` needs for `text` in the list's font, margins included.
    int columnWidthFor(const QString& text) const;

    // Where the tiles start: the top left corner of the first row (the viewport's corner
    // when the list is empty).
    QPoint tileOrigin() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void setBackground(std::optional<QPixmap> picture);

    std::optional<QPixmap> m_bitmap;
};

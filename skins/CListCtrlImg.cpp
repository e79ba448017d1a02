// SPDX-License-Identifier: GPL-3.0-or-later
#include "skins/CListCtrlImg.h"

#include "skins/ListHeader.h"
#include "skins/SkinPicture.h"
#include "skins/TiledBackground.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr double BlendedIconOpacity = 0.5;

// Twice the width of a space: the margin the row texts keep.
int spacing(const QFontMetrics& metrics) { return 2 * metrics.horizontalAdvance(QLatin1Char(' ')); }

}  // namespace

CListCtrlImg::CListCtrlImg(QWidget* parent) : QTreeWidget(parent) {
    // Comes before the header() calls below, which would otherwise configure the default header
    // that this replaces.
    setHeader(new ListHeader(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The view measures one row and uses its height for the others, so rows must not differ in
    // height.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSortingEnabled(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

// A failed load also drops the previous picture, because setBackground() stores the empty result.
bool CListCtrlImg::SetBkImage(const QString& path) {
    setBackground(skins::loadPicture(path));
    return hasBackground();
}

bool CListCtrlImg::SetBkImage(int resource) {
    setBackground(skins::resourcePicture(resource));
    return hasBackground();
}

void CListCtrlImg::setBackground(std::optional<QPixmap> picture) {
    m_bitmap = std::move(picture);
    // The pointer refers to the pixmap inside m_bitmap, so the member is assigned first.
    skins::showTilesThroughRows(*this, m_bitmap ? &*m_bitmap : nullptr);
}

// With a 4-pixel space, spacing() is 8 and a 50-pixel text gives 50 + 16 + 1 = 67. The icon in
// column 0 is not counted.
int CListCtrlImg::columnWidthFor(const QString& text) const {
    const QFontMetrics metrics(font());
    return metrics.horizontalAdvance(text) + 2 * spacing(metrics) + 1;
}

void CListCtrlImg::setColumnWidthAtLeast(int column, int width, const QString& longestText) {
    // The header draws its text with the style's own margins.
    const QFontMetrics headerMetrics(header()->font());
    const QString title = headerItem() ? headerItem()->text(column) : QString();
    const int headerNeeds = title.isEmpty() ? 0 : headerMetrics.horizontalAdvance(title) + 2 * spacing(headerMetrics);
    // The largest of the three wins, an empty text counting as 0: width 60, a 40-pixel title (56
    // with margins) and a 50-pixel text (67) give 67.
    setColumnWidth(column, std::max({width, headerNeeds, longestText.isEmpty() ? 0 : columnWidthFor(longestText)}));
}

QPoint CListCtrlImg::tileOrigin() const {
    if (QTreeWidgetItem* first = topLevelItem(0))
        return visualItemRect(first).topLeft();
    return {0, 0};
}

void CListCtrlImg::paintEvent(QPaintEvent* event) {
    // The tiles go down first, since the base class then calls drawRow() to paint over them.
    if (m_bitmap)
        skins::paintTiles(*this, event->rect(), *m_bitmap, tileOrigin());
    QTreeWidget::paintEvent(event);
}

// Paints the whole row without calling the base class, so item delegates and per-item colours have
// no effect here. The view's painter is shared between rows, hence the save and restore around the
// clip, pen and opacity changes.
void CListCtrlImg::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    const QTreeWidgetItem* item = itemFromIndex(index);
    const bool selected = selectionModel()->isSelected(index);
    const bool highlighted = selected;  // the selection is always shown, focus or not
    const QRect row = option.rect;
    const QFontMetrics metrics(option.font);
    const int space = spacing(metrics);

    // Column 0: the icon, then the label.
    const QRect first(row.left(), row.top(), columnWidth(0), row.height());
    const QIcon icon = item ? item->icon(0) : QIcon();
    // The list's own icon size applies when one is set, else 16 by 16. In a 20-pixel row a
    // 16-pixel icon then starts 2 pixels down.
    const QSize iconSize = icon.isNull() ? QSize() : (this->iconSize().isValid() ? this->iconSize() : QSize(16, 16));
    const QRect iconRect(first.left(), first.top() + (first.height() - iconSize.height()) / 2, iconSize.width(),
                         iconSize.height());
    // QRect::right() is the last pixel inside: an icon at 0, 16 wide, ends at 15 and the label
    // starts at 16.
    const int labelLeft = icon.isNull() ? first.left() : iconRect.right() + 1;
    const QRect highlight(labelLeft, row.top(), viewport()->width() - labelLeft, row.height());

    // An unselected row over a picture is not filled, as that would hide the tiles paintEvent()
    // has drawn.
    if (highlighted)
        painter->fillRect(highlight, option.palette.brush(QPalette::Highlight));
    else if (!m_bitmap)
        painter->fillRect(highlight, option.palette.brush(QPalette::Base));
    painter->setPen(option.palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text));

    // Keeps the icon and label of a narrow column 0 out of column 1.
    painter->setClipRect(first);
    if (!icon.isNull()) {
        painter->setOpacity(highlighted ? BlendedIconOpacity : 1.0);
        icon.paint(painter, iconRect);
        painter->setOpacity(1.0);
    }
    // Half the margin on the left, the full one on the right: a 100-pixel column with a 16-pixel
    // icon and spacing 8 leaves the text 72 pixels from x = 20.
    const QRect label =
        QRect(labelLeft, row.top(), first.right() + 1 - labelLeft, row.height()).adjusted(space / 2, 0, -space, 0);
    painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      metrics.elidedText(item ? item->text(0) : QString(), Qt::ElideRight, label.width()));

    // Replaces the clip of column 0, which would hide the other cells and the focus frame.
    painter->setClipRect(
        QRect(row.left(), row.top(), std::max(row.width(), highlight.right() + 1 - row.left()), row.height()));
    int left = first.right() + 1;
    for (int column = 1; column < columnCount(); ++column) {
        const QRect cell(left, row.top(), columnWidth(column), row.height());
        // Advanced before the empty-text skip, so that an empty cell still takes up its width.
        left += columnWidth(column);
        const QString text = item ? item->text(column) : QString();
        if (text.isEmpty())
            continue;
        const QRect inner = cell.adjusted(space, 0, -space, 0);
        // Only right and centre alignment are honoured; anything else falls back to left. The item
        // is not null here, since a missing one gives an empty text and was skipped above.
        const int align = item->textAlignment(column) & (Qt::AlignRight | Qt::AlignHCenter);
        painter->drawText(inner, (align ? align : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                          metrics.elidedText(text, Qt::ElideRight, inner.width()));
    }
    // Comparing row numbers is enough because the rows are all top-level items; the current cell
    // may be in any column.
    if (currentIndex().row() == index.row() && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = highlight;
        // The style draws the frame so that it shows on the row's own colour.
        focus.backgroundColor = option.palette.color(highlighted ? QPalette::Highlight : QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
    }
    painter->restore();
}

// A row out of range gives an empty string, the same as an empty cell.
QString CListCtrlImg::GetItemText(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void CListCtrlImg::SetItemText(int row, int column, const QString& text) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setText(column, text);
}

// selectedItems() promises no row order, hence the sort. The const_cast only satisfies
// indexOfTopLevelItem(), which looks the item up without changing it.
std::vector<int> CListCtrlImg::selectedRows() const {
    std::vector<int> rows;
    for (const QTreeWidgetItem* item : selectedItems())
        rows.push_back(indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)));
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the selection; rows that no longer exist are skipped, and an empty list leaves nothing
// selected. Clearing and each added row can signal a selection change of their own.
void CListCtrlImg::selectRows(const std::vector<int>& rows) {
    clearSelection();
    for (int row : rows)
        if (QTreeWidgetItem* item = topLevelItem(row))
            item->setSelected(true);
}

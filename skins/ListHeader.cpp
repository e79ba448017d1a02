// SPDX-License-Identifier: GPL-3.0-or-later
#include "skins/ListHeader.h"

#include <QStyleOptionHeader>

// Works out how much room a column title needs. sectionSizeFromContents gathers the section's
// font, text and icon from the model and lets the style compute the size, margins included.
ListHeader::ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

QSize ListHeader::sectionSizeFromContents(int logicalIndex) const {
    if (!model())
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    // A size hint set in the model wins over measuring.
    if (const QVariant size = model()->headerData(logicalIndex, orientation(), Qt::SizeHintRole); size.isValid())
        return size.toSize();
    // Polishing can change the header's font, so it comes before the font is read.
    ensurePolished();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    const QVariant font = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
    option.fontMetrics = QFontMetrics(font.canConvert<QFont>() ? font.value<QFont>() : this->font());
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QVariant decoration = model()->headerData(logicalIndex, orientation(), Qt::DecorationRole);
    option.icon = decoration.value<QIcon>();
    // The model may hold the decoration as a pixmap instead of an icon.
    if (option.icon.isNull())
        option.icon = QIcon(decoration.value<QPixmap>());
    // Reserves room for the sort arrow.
    if (isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

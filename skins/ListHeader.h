// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file lists' column header. Qt's header measures every section in a bold copy of its
// font, for styles that draw a selected section bold; these headers never do (sections
// are not highlighted), and measuring in bold costs loading a bold font before the
// window's first paint. This header measures its sections in the font it draws them in.

#include <QHeaderView>

class ListHeader final : public QHeaderView {
public:
    explicit ListHeader(QWidget* parent);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

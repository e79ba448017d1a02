// SPDX-License-Identifier: GPL-3.0-or-later
// What the window remembers beside the described settings: its geometry with its maximized
// state, and the column widths of both file lists, in the profile's "WINDOW" section.

#include "shell/CMainFrame.h"

#include "skins/CListCtrlImg.h"
#include "views/CMp3ListView.h"
#include "views/CPcListView.h"

#include <QByteArray>
#include <QStringList>

namespace {

const QString Section = QStringLiteral("WINDOW");
const QString GeometryKey = QStringLiteral("GEOMETRY");
const QString PcColumnsKey = QStringLiteral("PCLISTCOLUMNS");
const QString PlayerColumnsKey = QStringLiteral("PLAYERLISTCOLUMNS");

QString columnWidths(const CListCtrlImg& list) {
    QStringList widths;
    for (int column = 0; column < list.columnCount(); ++column)
        widths << QString::number(list.columnWidth(column));
    return widths.join(',');
}

// Widths saved for exactly this list's columns, each a usable width; nothing else.
void applyColumnWidths(CListCtrlImg& list, const QString& saved) {
    const QStringList widths = saved.split(',', Qt::SkipEmptyParts);
    if (widths.size() != list.columnCount())
        return;
    for (int column = 0; column < list.columnCount(); ++column) {
        bool number = false;
        const int width = widths[column].toInt(&number);
        if (number && width > 0)
            list.setColumnWidth(column, width);
    }
}

}  // namespace

void CMainFrame::saveWindowLayout() {
    profile_.WriteProfileString(Section, GeometryKey, QString::fromLatin1(saveGeometry().toBase64()));
    profile_.WriteProfileString(Section, PcColumnsKey, columnWidths(*pcList_->list()));
    profile_.WriteProfileString(Section, PlayerColumnsKey, columnWidths(*mp3List_->list()));
    profile_.sync();
}

bool CMainFrame::restoreWindowGeometry() {
    const QString saved = profile_.GetProfileString(Section, GeometryKey);
    // Qt puts a window saved on a screen that is gone back on one that is there.
    return !saved.isEmpty() && restoreGeometry(QByteArray::fromBase64(saved.toLatin1()));
}

void CMainFrame::restoreColumnWidths() {
    applyColumnWidths(*pcList_->list(), profile_.GetProfileString(Section, PcColumnsKey));
    applyColumnWidths(*mp3List_->list(), profile_.GetProfileString(Section, PlayerColumnsKey));
}

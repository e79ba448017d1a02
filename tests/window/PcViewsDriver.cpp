// SPDX-License-Identifier: GPL-3.0-or-later
#include "PcViewsDriver.h"

#include "skins/CListCtrlImg.h"
#include "skins/CTreeCtrlImg.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"

#include <QHeaderView>
#include <QTest>

namespace windowtest {

// Finds, reads and clicks the items of the PC folder tree and file list on behalf of the window
// tests. Showing a folder opens its parents one by one by their expand buttons and then clicks the
// folder itself. Clicks go to the viewport, the widget that receives mouse events in Qt's item
// views, and each click helper calls settle() before it returns. The tree and list are fetched
// from the rig on each call, so no pointer is kept here across a restart.
CTreeCtrlImg* pcTree(WindowRig& rig) { return rig.frame().pcTree()->tree(); }
CListCtrlImg* pcList(WindowRig& rig) { return rig.frame().pcList()->list(); }

QTreeWidgetItem* pcRootItem(WindowRig& rig) { return pcTree(rig)->topLevelItem(0); }

// Looks only at direct children, matches letter case and returns the first hit. A null item gives
// null, so lookups can be chained.
QTreeWidgetItem* childNamed(QTreeWidgetItem* item, const QString& text) {
    for (int i = 0; item && i < item->childCount(); ++i)
        if (item->child(i)->text(0) == text)
            return item->child(i);
    return nullptr;
}

// A null item gives an empty list. A folder not opened yet gives its placeholder, not its
// subfolders.
QStringList childTexts(const QTreeWidgetItem* item) {
    QStringList texts;
    for (int i = 0; item && i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

void clickItem(CTreeCtrlImg* tree, QTreeWidgetItem* item) {
    // The rectangle is measured only after scrolling, since it is relative to the visible part of
    // the tree.
    tree->scrollToItem(item);
    settle();
    const QRect rect = tree->visualItemRect(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(rect.left() + 4, rect.center().y()));
    settle();
}

void clickExpandButton(CTreeCtrlImg* tree, QTreeWidgetItem* item) {
    tree->scrollToItem(item);
    settle();
    // The button sits in the indentation just left of the item's picture and text.
    const QRect rect = tree->visualItemRect(item);
    // With an indentation of 20 and an item starting at x = 40, the click lands at x = 30, the
    // middle of the button's column.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(rect.left() - tree->indentation() / 2, rect.center().y()));
    settle();
}

// Opens the root and each folder along the path and returns the last one, or null when a name is
// not found. An empty path returns the opened root.
QTreeWidgetItem* openFolders(WindowRig& rig, const QString& relative) {
    CTreeCtrlImg* tree = pcTree(rig);
    QTreeWidgetItem* item = pcRootItem(rig);
    // The button toggles, so clicking it on an open folder would close it.
    if (!item->isExpanded())
        clickExpandButton(tree, item);
    for (const QString& name : relative.split('/', Qt::SkipEmptyParts)) {
        item = childNamed(item, name);
        if (!item)
            return nullptr;
        // A folder without children has no expand button to click.
        if (!item->isExpanded() && item->childCount() > 0)
            clickExpandButton(tree, item);
    }
    return item;
}

// For "Music/Rock" the root and Music are opened and Rock is clicked but not opened. An empty path
// clicks the root. If the folder is not found, nothing is clicked and null is returned.
QTreeWidgetItem* showPcFolder(WindowRig& rig, const QString& relative) {
    const QStringList names = relative.split('/', Qt::SkipEmptyParts);
    QTreeWidgetItem* item = openFolders(rig, QStringList(names.mid(0, names.size() - 1)).join('/'));
    if (!names.isEmpty())
        item = childNamed(item, names.last());
    if (item)
        clickItem(pcTree(rig), item);
    return item;
}

// The result ends in one slash: "Music" gives the root path plus /Music/, and an empty path gives
// the root path plus /. The argument must not end in a slash itself.
QString pcFolderPath(WindowRig& rig, const QString& relative) {
    QString path = QString::fromStdString(rig.pcRoot().path()) + '/';
    if (!relative.isEmpty())
        path += relative + '/';
    return path;
}

QStringList columnTexts(const CListCtrlImg* list, int column) {
    QStringList texts;
    for (int row = 0; row < list->GetItemCount(); ++row)
        texts << list->GetItemText(row, column);
    return texts;
}

void clickHeader(CListCtrlImg* list, int column) {
    QHeaderView* header = list->header();
    // The middle of the section keeps clear of its edges, where a press would start resizing the
    // column.
    const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
    settle();
}

// The row must exist. Control adds a row to the selection or removes it, Shift extends the
// selection, and a plain click starts a new one.
void clickRow(CListCtrlImg* list, int row, Qt::KeyboardModifiers modifiers) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    list->scrollToItem(item);
    settle();
    const QRect rect = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, QPoint(rect.left() + 4, rect.center().y()));
    settle();
}

}  // namespace windowtest

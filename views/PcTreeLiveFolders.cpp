// SPDX-License-Identifier: GPL-3.0-or-later
// The PC folder tree follows folders other programs add, remove or rename under its open
// nodes: a watch on each open folder (its bursts of changes gathered), and the node's
// children merged with what the folder now holds, so that open sub-folders stay open; a
// folder renamed leaves under its old name and comes under its new one. Changes seen while a
// command holds the window are followed when it ends.

#include "views/CPcTreeView.h"

#include "skins/CTreeCtrlImg.h"

#include <QEvent>
#include <QFile>
#include <QSet>
#include <QTreeWidgetItemIterator>
#include <utility>

void CPcTreeView::watchOpenFolder(QTreeWidgetItem* item) { folderWatch_->watch(pathOf(item)); }

void CPcTreeView::folderChanged(const QString& path) {
    changedFolders_.insert(path);
    // A command holds the window: followed when it lets go (changeEvent).
    if (isEnabled())
        followChangedFolders();
}

void CPcTreeView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && isEnabled() && !changedFolders_.isEmpty())
        followChangedFolders();
}

void CPcTreeView::followChangedFolders() {
    const QSet<QString> changed = std::exchange(changedFolders_, {});
    for (const QString& path : changed) {
        QTreeWidgetItem* open = nullptr;
        for (QTreeWidgetItemIterator it(tree_); *it && !open; ++it)
            if ((*it)->isExpanded() && pathOf(*it) == path)
                open = *it;
        if (open)
            mergeChildren(open);
        else
            folderWatch_->unwatch(path);  // closed and rebuilt since, or gone
    }
}

void CPcTreeView::mergeChildren(QTreeWidgetItem* item) {
    const QString path = pathOf(item);
    const QStringList names = shownSubfolders(path);
    const QSet<QString> present(names.begin(), names.end());
    filling_ = true;
    // Gone: removed with their children (the list goes on showing its folder).
    for (int i = item->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* child = item->child(i);
        if (present.contains(child->text(0)))
            continue;
        if (selectionBelow(item) && (tree_->selectedItems().first() == child || selectionBelow(child)))
            tree_->clearSelection();
        delete item->takeChild(i);
    }
    // New: inserted among their siblings in ascending order.
    QSet<QString> shown;
    for (int i = 0; i < item->childCount(); ++i)
        shown.insert(item->child(i)->text(0));
    for (const QString& name : names) {
        if (shown.contains(name))
            continue;
        QTreeWidgetItem* folder = insertSorted(item, name, folderIcon_);
        if (hasShownSubfolders(path + name + '/'))
            insertSorted(folder, QString::fromLatin1(PlaceholderText), folderIcon_);
    }
    filling_ = false;
}

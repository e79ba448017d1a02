// SPDX-License-Identifier: GPL-3.0-or-later
// The PC folder tree follows folders other programs add or remove under its open nodes: a
// watcher on each open folder, bursts of changes coalesced, and the node's children merged
// with what the folder now holds, so that open sub-folders stay open.

#include "views/CPcTreeView.h"

#include "skins/CTreeCtrlImg.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QSet>
#include <QTreeWidgetItemIterator>
#include <utility>

namespace {

constexpr int SettleMs = 250;

}  // namespace

void CPcTreeView::watchOpenFolder(QTreeWidgetItem* item) {
    if (!folderWatcher_) {
        folderWatcher_ = new QFileSystemWatcher(this);
        followTimer_.setSingleShot(true);
        followTimer_.setInterval(SettleMs);
        connect(folderWatcher_, &QFileSystemWatcher::directoryChanged, this, [this](const QString& path) {
            changedFolders_.insert(path);
            followTimer_.start();
        });
        connect(&followTimer_, &QTimer::timeout, this, &CPcTreeView::followChangedFolders);
    }
    const QString path = pathOf(item);
    if (!folderWatcher_->directories().contains(path))
        folderWatcher_->addPath(path);
}

void CPcTreeView::followChangedFolders() {
    const QSet<QString> changed = std::exchange(changedFolders_, {});
    if (!isEnabled()) {  // a command holds the window: look again afterwards
        changedFolders_ = changed;
        followTimer_.start();
        return;
    }
    for (const QString& path : changed) {
        QTreeWidgetItem* open = nullptr;
        for (QTreeWidgetItemIterator it(tree_); *it && !open; ++it)
            if ((*it)->isExpanded() && pathOf(*it) == path)
                open = *it;
        if (open)
            mergeChildren(open);
        else
            folderWatcher_->removePath(path);  // closed and rebuilt since, or gone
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

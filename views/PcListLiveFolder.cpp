// SPDX-License-Identifier: GPL-3.0-or-later
// The PC file list follows changes other programs make to the folder it shows: a watcher
// on the folder, its bursts of changes coalesced into one listing, the selection and the
// focus kept on the rows that are still there.

#include "views/CPcListView.h"

#include "skins/CListCtrlImg.h"

#include <QFileSystemWatcher>
#include <QSet>
#include <QSignalBlocker>

namespace {

constexpr int SettleMs = 250;  // a copy of many files changes the folder many times

}  // namespace

void CPcListView::watchShownFolder() {
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        followTimer_.setSingleShot(true);
        followTimer_.setInterval(SettleMs);
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { followTimer_.start(); });
        connect(&followTimer_, &QTimer::timeout, this, &CPcListView::followShownFolder);
    }
    const QStringList watched = watcher_->directories();
    if (!watched.isEmpty())
        watcher_->removePaths(watched);
    followTimer_.stop();
    if (!shownFolder_.isEmpty())
        watcher_->addPath(shownFolder_);
}

void CPcListView::followShownFolder() {
    if (!isEnabled())  // a command holds the window; it lists the folder again when it ends
        return;
    QSet<QString> selected;
    for (const int row : list_->selectedRows())
        selected.insert(list_->GetItemText(row, NameColumn));
    const QString current = list_->currentItem() ? list_->currentItem()->text(NameColumn) : QString();
    {
        const QSignalBlocker quiet(list_);
        LoadFolder(shownFolder_);
        std::vector<int> rows;
        for (int row = 0; row < list_->GetItemCount(); ++row) {
            const QString name = list_->GetItemText(row, NameColumn);
            if (selected.contains(name))
                rows.push_back(row);
            if (name == current)
                list_->setCurrentItem(list_->topLevelItem(row), NameColumn, QItemSelectionModel::NoUpdate);
        }
        list_->selectRows(rows);
    }
    OnItemChanged();  // the selected size of the rows that are left
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The PC file list follows changes other programs make to the folder it shows: files made,
// removed or renamed list the folder again (the selection, the focus and the place kept on
// the rows that are still there); a file written or changed gets its new size and date in
// its row; the folder moved away or removed empties the list, and the folder made again
// under its name is shown. Changes seen while a command holds the window are shown when
// it ends, however it ended.

#include "views/CPcListView.h"

#include "skins/CListCtrlImg.h"
#include "views/PcFileTexts.h"

#include <QEvent>
#include <QHash>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>

namespace {

constexpr int RecordRole = Qt::UserRole;

}  // namespace

void CPcListView::connectFolderWatch() {
    connect(watch_, &desktop::FolderWatch::changed, this, &CPcListView::folderChanged);
    connect(watch_, &desktop::FolderWatch::pollingStarted, this, [this] { emit followedByPolling(); });
}

void CPcListView::watchShownFolder() {
    watch_->unwatchAll();
    pendingEntries_ = false;
    pendingFiles_.clear();
    if (!shownFolder_.isEmpty())
        watch_->watch(shownFolder_);
}

void CPcListView::folderChanged(const QString& folder, bool entries, const QStringList& files) {
    if (folder != shownFolder_)
        return;
    pendingEntries_ = pendingEntries_ || entries;
    for (const QString& file : files)
        pendingFiles_.insert(file);
    // A command holds the window: shown when it lets go (changeEvent).
    if (isEnabled())
        showPendingChanges();
}

void CPcListView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && isEnabled())
        showPendingChanges();
}

void CPcListView::showPendingChanges() {
    const bool entries = std::exchange(pendingEntries_, false);
    const QSet<QString> files = std::exchange(pendingFiles_, {});
    if (entries)
        followShownFolder();
    else if (!files.isEmpty())
        refreshFiles(files);
}

void CPcListView::followShownFolder() {
    std::vector<PcFileInfo> records = readPcFolder(shownFolder_, f_allfile == 1);
    // Looked at again and found as it was (a file made and removed, a poll): nothing moves.
    if (sameListing(records, m_fileInfos))
        return;
    QSet<QString> selected;
    for (const int row : list_->selectedRows())
        selected.insert(list_->GetItemText(row, NameColumn));
    const QString current = list_->currentItem() ? list_->currentItem()->text(NameColumn) : QString();
    const int scrolledTo = list_->verticalScrollBar()->value();
    {
        const QSignalBlocker quiet(list_);
        showRecords(std::move(records));
        std::vector<int> rows;
        for (int row = 0; row < list_->GetItemCount(); ++row) {
            const QString name = list_->GetItemText(row, NameColumn);
            if (selected.contains(name))
                rows.push_back(row);
            if (name == current)
                list_->setCurrentItem(list_->topLevelItem(row), NameColumn, QItemSelectionModel::NoUpdate);
        }
        list_->selectRows(rows);
        list_->verticalScrollBar()->setValue(scrolledTo);
    }
    OnItemChanged();  // the selected size of the rows that are left
}

void CPcListView::refreshFiles(const QSet<QString>& names) {
    // The records of the files named, and the rows that show them.
    QHash<qulonglong, int> rowOf;
    for (std::size_t index = 0; index < m_fileInfos.size(); ++index)
        if (names.contains(m_fileInfos[index].name))
            rowOf.insert(index, -1);
    if (rowOf.isEmpty())
        return;  // files the list does not show (another type while audio files are shown)
    for (int row = 0; row < list_->GetItemCount(); ++row) {
        const auto index = list_->topLevelItem(row)->data(NameColumn, RecordRole).toULongLong();
        if (rowOf.contains(index))
            rowOf[index] = row;
    }
    bool selectedChanged = false;
    for (auto it = rowOf.cbegin(); it != rowOf.cend(); ++it) {
        PcFileInfo& record = m_fileInfos[it.key()];
        const std::optional<PcFileInfo> now = readPcFolderRecord(shownFolder_, record.name);
        if (!now) {
            // Gone or no longer a file since: the folder is listed again.
            followShownFolder();
            return;
        }
        record = *now;
        QTreeWidgetItem* item = list_->topLevelItem(it.value());
        if (!item)
            continue;
        item->setText(SizeColumn, pcfiletexts::sizeText(record.size));
        item->setText(DateColumn, pcfiletexts::dateText(record.written));
        selectedChanged = selectedChanged || item->isSelected();
    }
    if (selectedChanged)
        OnItemChanged();
}

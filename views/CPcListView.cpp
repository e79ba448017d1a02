// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CPcListView.h"

#include "desktop/Profile.h"
#include "platform/CodePage.h"
#include "platform/LanguageId.h"
#include "skins/CListCtrlImg.h"
#include "skins/SkinRule.h"
#include "views/CMediaPlayer2.h"
#include "views/LeftClickWatcher.h"
#include "views/NameCollation.h"
#include "views/PartitionSort.h"
#include "views/PcFileTexts.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

namespace {

constexpr int RecordRole = Qt::UserRole;  // a row's item data: the index of its record

struct ColumnLook {
    const char* caption;  // in English; the window's catalogue gives it in its language
    int width;
    Qt::Alignment alignment;
};

const ColumnLook Columns[CPcListView::ColumnCount] = {
    {QT_TRANSLATE_NOOP("CPcListView", "Filename"), 182, Qt::AlignLeft | Qt::AlignVCenter},
    {QT_TRANSLATE_NOOP("CPcListView", "Size"), 80, Qt::AlignRight | Qt::AlignVCenter},
    {QT_TRANSLATE_NOOP("CPcListView", "Type"), 80, Qt::AlignLeft | Qt::AlignVCenter},
    {QT_TRANSLATE_NOOP("CPcListView", "Date"), 80, Qt::AlignLeft | Qt::AlignVCenter},
};

constexpr std::uint64_t LargestFileBytes = 4ull << 30;  // the largest memory the player may have

// The Size column's key: the number its digits make, every other character dropped.
std::uint64_t digitsKey(const QString& text) {
    std::uint64_t value = 0;
    for (const QChar c : text)
        if (c >= '0' && c <= '9')
            value = value * 10 + static_cast<std::uint64_t>(c.unicode() - '0');
    return value;
}

}  // namespace

CPcListView::CPcListView(int languageId, const Profile& profile, const QString& previewAudioSink,
                         desktop::FolderWatch::AddWatch addWatch)
    : QWidget(nullptr),
      languageId_(languageId),
      profile_(profile),
      list_(new CListCtrlImg(this)),
      m_player(new CMediaPlayer2(previewAudioSink, this)),
      watch_(new desktop::FolderWatch(desktop::FolderWatch::Follows::EntriesAndContents, std::move(addWatch), this)) {
    setObjectName("CPcListView");
    list_->setObjectName("PcList");
    list_->setAccessibleName(tr("PC files"));
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, &CPcListView::OnContextMenu);
    connect(m_player, &CMediaPlayer2::EndOfStream, this, &CPcListView::OnEndOfStream);
    connect(m_player, &CMediaPlayer2::PlayFailed, this, &CPcListView::OnPlayFailed);
    list_->header()->setSectionsClickable(true);
    connect(list_->header(), &QHeaderView::sectionClicked, this, &CPcListView::OnColumnClick);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CPcListView::OnItemChanged);
    new LeftClickWatcher(list_->viewport(), [this] { emit clicked(); });
    connectFolderWatch();
}

void CPcListView::OnInitialUpdate() {
    list_->setGeometry(0, 0, std::max(0, width() - 1), std::max(0, height() - 1));
    skins::applySkin(*list_, profile_.GetProfileString(QStringLiteral("SKIN"), QStringLiteral("FILELIST")));
    insertColumns();
    m_player->Stop();
}

void CPcListView::insertColumns() {
    QStringList headers;
    for (const ColumnLook& column : Columns)
        headers << tr(column.caption);
    list_->setHeaderLabels(headers);
    // The described widths, wider where this font needs more for the longest size (a file
    // as large as a 4 GiB memory), the longest audio type or a full date.
    const QString longest[ColumnCount] = {QString(), pcfiletexts::sizeText(LargestFileBytes),
                                          pcfiletexts::typeText(QStringLiteral("memo.g726")),
                                          pcfiletexts::dateText(QDateTime(QDate(2026, 12, 28), QTime(12, 0), Qt::UTC))};
    for (int column = 0; column < ColumnCount; ++column) {
        list_->setColumnWidthAtLeast(column, Columns[column].width, longest[column]);
        list_->headerItem()->setTextAlignment(column, Columns[column].alignment);
    }
}

void CPcListView::LoadFolder(const QString& folder) {
    shownFolder_ = folder;
    // No folder chosen yet (a filter button before any selection): nothing to list, not
    // the program's working folder.
    showRecords(folder.isEmpty() ? std::vector<PcFileInfo>{} : readPcFolder(folder, f_allfile == 1));
    // What the folder holds now is shown: changes seen before are in it.
    pendingEntries_ = false;
    pendingFiles_.clear();
    if (watchedFolder_ != folder) {
        watchedFolder_ = folder;
        watchShownFolder();
    }
    // The new rows start unselected: the pane says so, whatever was selected before.
    OnItemChanged();
}

void CPcListView::showRecords(std::vector<PcFileInfo> records) {
    // The rows point at the records: they go first.
    list_->clear();
    m_fileInfos = std::move(records);
    insertRows();
    list_->viewport()->update();
}

void CPcListView::insertRows() {
    // Each row goes where the list's own sorting style puts it (the desktop's collation),
    // after the rows of an equal name in the order the records came.
    std::vector<QString> names;
    names.reserve(m_fileInfos.size());
    for (const PcFileInfo& info : m_fileInfos)
        names.push_back(info.name);
    const std::vector<std::size_t> order = NameCollation().order(names);

    pcfiletexts::readTimeZone();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(order.size()));
    for (const std::size_t index : order) {
        const PcFileInfo& info = m_fileInfos[index];
        auto* item = new QTreeWidgetItem(
            {info.name, pcfiletexts::sizeText(info.size), info.type, pcfiletexts::dateText(info.written)});
        item->setData(NameColumn, RecordRole, static_cast<qulonglong>(index));
        for (int column = 0; column < ColumnCount; ++column)
            item->setTextAlignment(column, Columns[column].alignment);
        rows.append(item);
    }
    list_->addTopLevelItems(rows);
}

const PcFileInfo* CPcListView::rowInfo(int row) const {
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    if (!item)
        return nullptr;
    const auto index = item->data(NameColumn, RecordRole).toULongLong();
    return index < m_fileInfos.size() ? &m_fileInfos[index] : nullptr;
}

std::vector<std::string> CPcListView::selectedNames() const {
    // The names as the file system gives them: one that is not UTF-8 shows with stand-in
    // characters, but the commands work on the file it is.
    std::vector<std::string> names;
    for (int row : list_->selectedRows()) {
        const PcFileInfo* info = rowInfo(row);
        names.push_back(info ? info->nameBytes : list_->GetItemText(row, 0).toStdString());
    }
    return names;
}

int CPcListView::IsVoiceFile(const QString& name) {
    return name.size() >= 5 && name.endsWith(QStringLiteral(".G726"), Qt::CaseInsensitive) ? 1 : 0;
}

void CPcListView::OnColumnClick(int column) {
    if (column < 0 || column >= ColumnCount)
        return;
    const bool ascending = m_sortAscending == 1;
    const int rows = list_->GetItemCount();
    // The partition sort runs on the keys alone, following where each row goes; the rows
    // are then put in that order in one move.
    std::vector<int> rowAt(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        rowAt[static_cast<std::size_t>(row)] = row;
    auto follow = [&rowAt](int a, int b) {
        std::swap(rowAt[static_cast<std::size_t>(a)], rowAt[static_cast<std::size_t>(b)]);
    };
    if (column == SizeColumn) {
        std::vector<std::uint64_t> keys;
        keys.reserve(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row)
            keys.push_back(digitsKey(list_->GetItemText(row, column)));
        pcsort::partitionSort(keys, ascending, follow);
    } else {
        platform::CodePageEncoder encoder(platform::ansiCodePage(languageId_));
        std::vector<std::string> keys;
        keys.reserve(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row)
            keys.push_back(encoder.encode(list_->GetItemText(row, column).toStdU16String()));
        pcsort::partitionSort(keys, ascending, follow);
    }
    reorderRows(rowAt);
    m_sortAscending = ascending ? 0 : 1;
    list_->viewport()->update();
}

void CPcListView::reorderRows(const std::vector<int>& rowAt) {
    // The selection moves with the rows and its total stays: no selected-size update.
    const QSignalBlocker quiet(list_);
    QTreeWidgetItem* root = list_->invisibleRootItem();
    QTreeWidgetItem* current = list_->currentItem();
    std::vector<bool> selected(rowAt.size());
    for (const QItemSelectionRange& range : list_->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            selected[static_cast<std::size_t>(row)] = true;
    const int scrolledTo = list_->verticalScrollBar()->value();

    const QList<QTreeWidgetItem*> before = root->takeChildren();
    QList<QTreeWidgetItem*> after;
    after.reserve(before.size());
    for (const int from : rowAt)
        after.append(before[from]);
    root->addChildren(after);

    // The rows that were selected, as ranges of their new places, selected in one call.
    QItemSelection selection;
    const int lastColumn = ColumnCount - 1;
    for (std::size_t row = 0; row < rowAt.size();) {
        if (!selected[static_cast<std::size_t>(rowAt[row])]) {
            ++row;
            continue;
        }
        const std::size_t first = row;
        while (row < rowAt.size() && selected[static_cast<std::size_t>(rowAt[row])])
            ++row;
        selection.select(list_->model()->index(static_cast<int>(first), 0),
                         list_->model()->index(static_cast<int>(row - 1), lastColumn));
    }
    list_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The focus mark goes with its row, without touching the selection.
    if (current)
        list_->setCurrentItem(current, NameColumn, QItemSelectionModel::NoUpdate);
    // The list shows the same place, now holding other rows, as when rows were exchanged.
    list_->verticalScrollBar()->setValue(scrolledTo);
}

void CPcListView::OnItemChanged() {
    // Each selected file is asked of the file system now: one that vanished adds nothing.
    std::uint64_t total = 0;
    for (int row : list_->selectedRows()) {
        const QFileInfo file(shownFolder_ + list_->GetItemText(row, NameColumn));
        if (file.isFile())
            total += pcfiletexts::selectionBytes(static_cast<std::uint64_t>(file.size()));
    }
    emit selectedSizeChanged(pcfiletexts::selectedSizeText(total));
}

void CPcListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    list_->setGeometry(0, 0, width(), height());
}

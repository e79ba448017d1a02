#include "views/CPcListView.h"

#include "desktop/Profile.h"
#include "platform/CodePage.h"
#include "platform/LanguageId.h"
#include "skins/CListCtrlImg.h"
#include "skins/SkinRule.h"
#include "views/CMediaPlayer2.h"
#include "views/LeftClickWatcher.h"
#include "views/PartitionSort.h"
#include "views/PcFileTexts.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

namespace {

constexpr int RecordRole = Qt::UserRole;  // a row's item data: the index of its record

struct ColumnLook {
    const char* english;
    const char* korean;
    int width;
    Qt::Alignment alignment;
};

const ColumnLook Columns[CPcListView::ColumnCount] = {
    {"Filename", "파일명", 182, Qt::AlignLeft | Qt::AlignVCenter},
    {"Size", "크기", 80, Qt::AlignRight | Qt::AlignVCenter},
    {"Type", "종류", 80, Qt::AlignLeft | Qt::AlignVCenter},
    {"Date", "날짜", 80, Qt::AlignLeft | Qt::AlignVCenter},
};

// The Size column's key: the number its digits make, every other character dropped.
std::uint64_t digitsKey(const QString& text) {
    std::uint64_t value = 0;
    for (const QChar c : text)
        if (c >= '0' && c <= '9')
            value = value * 10 + static_cast<std::uint64_t>(c.unicode() - '0');
    return value;
}

}  // namespace

CPcListView::CPcListView(int languageId, const Profile& profile, const QString& previewAudioSink)
    : QWidget(nullptr),
      languageId_(languageId),
      profile_(profile),
      list_(new CListCtrlImg(this)),
      m_player(new CMediaPlayer2(previewAudioSink, this)) {
    setObjectName("CPcListView");
    list_->setObjectName("PcList");
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, &CPcListView::OnContextMenu);
    connect(m_player, &CMediaPlayer2::EndOfStream, this, &CPcListView::OnEndOfStream);
    connect(m_player, &CMediaPlayer2::PlayFailed, this, &CPcListView::OnPlayFailed);
    list_->header()->setSectionsClickable(true);
    connect(list_->header(), &QHeaderView::sectionClicked, this, &CPcListView::OnColumnClick);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CPcListView::OnItemChanged);
    new LeftClickWatcher(list_->viewport(), [this] { emit clicked(); });
}

void CPcListView::OnInitialUpdate() {
    list_->setGeometry(0, 0, std::max(0, width() - 1), std::max(0, height() - 1));
    skins::applySkin(*list_, profile_.GetProfileString(QStringLiteral("SKIN"), QStringLiteral("FILELIST")));
    insertColumns();
    m_player->Stop();
}

void CPcListView::insertColumns() {
    const bool korean = languageId_ == platform::KoreanLanguageId;
    QStringList headers;
    for (const ColumnLook& column : Columns)
        headers << QString::fromUtf8(korean ? column.korean : column.english);
    list_->setHeaderLabels(headers);
    for (int column = 0; column < ColumnCount; ++column) {
        list_->setColumnWidth(column, Columns[column].width);
        list_->headerItem()->setTextAlignment(column, Columns[column].alignment);
    }
}

void CPcListView::LoadFolder(const QString& folder) {
    shownFolder_ = folder;
    // The rows point at the records: they go first.
    list_->clear();
    m_fileInfos.clear();
    // No folder chosen yet (a filter button before any selection): nothing to list, not
    // the program's working folder.
    if (!folder.isEmpty()) {
        m_fileInfos = readPcFolder(folder, f_allfile == 1);
        std::vector<std::string> rowKeys;
        for (std::size_t index = 0; index < m_fileInfos.size(); ++index)
            insertSorted(index, rowKeys);
    }
    list_->viewport()->update();
    // The new rows start unselected: the pane says so, whatever was selected before.
    OnItemChanged();
}

void CPcListView::insertSorted(std::size_t index, std::vector<std::string>& rowKeys) {
    const PcFileInfo& info = m_fileInfos[index];
    std::string key = codePageKey(info.name);
    // After the rows of an equal name: rows keep the order they came in.
    const auto place = std::upper_bound(rowKeys.begin(), rowKeys.end(), key);
    const int row = static_cast<int>(place - rowKeys.begin());
    rowKeys.insert(place, std::move(key));

    auto* item = new QTreeWidgetItem(
        {info.name, pcfiletexts::sizeText(info.size), info.type, pcfiletexts::dateText(info.written)});
    item->setData(NameColumn, RecordRole, static_cast<qulonglong>(index));
    for (int column = 0; column < ColumnCount; ++column)
        item->setTextAlignment(column, Columns[column].alignment);
    list_->insertTopLevelItem(row, item);
}

const PcFileInfo* CPcListView::rowInfo(int row) const {
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    if (!item)
        return nullptr;
    const auto index = item->data(NameColumn, RecordRole).toULongLong();
    return index < m_fileInfos.size() ? &m_fileInfos[index] : nullptr;
}

std::vector<std::string> CPcListView::selectedNames() const {
    std::vector<std::string> names;
    for (int row : list_->selectedRows())
        names.push_back(list_->GetItemText(row, 0).toStdString());
    return names;
}

int CPcListView::IsVoiceFile(const QString& name) {
    return name.size() >= 5 && name.endsWith(QStringLiteral(".G726"), Qt::CaseInsensitive) ? 1 : 0;
}

std::string CPcListView::codePageKey(const QString& text) const {
    return platform::utf16ToCodePage(text.toStdU16String(), platform::ansiCodePage(languageId_));
}

void CPcListView::OnColumnClick(int column) {
    if (column < 0 || column >= ColumnCount)
        return;
    const bool ascending = m_sortAscending == 1;
    const int rows = list_->GetItemCount();
    // The selection moves with the rows and its total stays: no selected-size update per swap.
    const QSignalBlocker quiet(list_);
    auto swap = [this](int a, int b) { swapRows(a, b); };
    if (column == SizeColumn) {
        std::vector<std::uint64_t> keys;
        keys.reserve(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row)
            keys.push_back(digitsKey(list_->GetItemText(row, column)));
        pcsort::partitionSort(keys, ascending, swap);
    } else {
        std::vector<std::string> keys;
        keys.reserve(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row)
            keys.push_back(codePageKey(list_->GetItemText(row, column)));
        pcsort::partitionSort(keys, ascending, swap);
    }
    m_sortAscending = ascending ? 0 : 1;
    list_->viewport()->update();
}

void CPcListView::swapRows(int a, int b) {
    QTreeWidgetItem* first = list_->topLevelItem(a);
    QTreeWidgetItem* second = list_->topLevelItem(b);
    if (!first || !second || first == second)
        return;
    for (int column = 0; column < ColumnCount; ++column) {
        const QString text = first->text(column);
        first->setText(column, second->text(column));
        second->setText(column, text);
    }
    const QVariant record = first->data(NameColumn, RecordRole);
    first->setData(NameColumn, RecordRole, second->data(NameColumn, RecordRole));
    second->setData(NameColumn, RecordRole, record);
    const QIcon icon = first->icon(NameColumn);
    first->setIcon(NameColumn, second->icon(NameColumn));
    second->setIcon(NameColumn, icon);
    const bool firstSelected = first->isSelected();
    first->setSelected(second->isSelected());
    second->setSelected(firstSelected);
    // The focus mark goes with its row, without touching the selection.
    QTreeWidgetItem* current = list_->currentItem();
    QTreeWidgetItem* focus = current == first ? second : current == second ? first : nullptr;
    if (focus)
        list_->setCurrentItem(focus, NameColumn, QItemSelectionModel::NoUpdate);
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

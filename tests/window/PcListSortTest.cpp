// SPDX-License-Identifier: GPL-3.0-or-later
// The PC file list's header-click sort reorders its rows once, after running the partition
// sort on the keys alone. Checked against the partition sort moving whole rows one swap at
// a time (the order that sort gives, equal keys included), with the selection, the focus
// row and the list's scroll place following.

#include "desktop/Profile.h"
#include "platform/CodePage.h"
#include "platform/LanguageId.h"
#include "skins/CListCtrlImg.h"
#include "support/TempDir.h"
#include "views/CPcListView.h"
#include "views/PartitionSort.h"

#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the header-click sort of CPcListView on files on disk and compares each click with a model
// of it. The fixture writes files of chosen sizes and times, and a view loads their folder. Before
// a click, describedOrder reads the rows as they stand and works out the expected result, so it
// must run before OnColumnClick changes them. Afterwards shown reads the rows again for the
// comparison. The clicks of one case go to the same view, so each starts from the order and the
// direction flag that the last one left.
struct FileSpec {
    std::string name;
    std::uint64_t bytes;
    std::int64_t written;  // seconds since 1970
};

// What the list shows of one row, for the comparison.
struct ShownRow {
    QString name;
    bool selected;
    bool current;
    bool operator==(const ShownRow& other) const {
        return name == other.name && selected == other.selected && current == other.current;
    }
};

// GoogleTest prints values through this operator, so a failed comparison lists file names with
// their marks instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const ShownRow& row) {
    return out << row.name.toStdString() << (row.selected ? " [selected]" : "") << (row.current ? " [focus]" : "");
}

constexpr std::int64_t Day = 86400;
// Noon keeps the calendar date at 1 January in any time zone less than 12 hours from UTC, so the
// dates don't hang on the machine's zone.
constexpr std::int64_t Year2003 = 1041379200 + Day / 2;  // noon, 2003-01-01 UTC

class PcListSort : public ::testing::Test {
protected:
    // The body runs after the members are built, so the temporary folder of settings already
    // exists here.
    PcListSort() { Profile::useSettingsFolder(QString::fromStdString(settings.path())); }

    // The files in a folder of their own, `place`, under the test's folder.
    void writeFiles(const std::string& place, const std::vector<FileSpec>& files) {
        shownFolder = folder.file(place);
        // mkdir fails on a folder that exists, so each call within one test needs a new place. The
        // ASSERT macros leave only this helper, not the test that called it, and require it to
        // return void.
        ASSERT_EQ(::mkdir(shownFolder.c_str(), 0755), 0);
        for (const FileSpec& file : files) {
            const std::string path = shownFolder + "/" + file.name;
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0) << path;
            // Extends the empty file to its size without writing data; the added bytes read as
            // zero.
            ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(file.bytes)), 0);
            const timespec times[2] = {{file.written, 0}, {file.written, 0}};
            // Has to come after ftruncate, since changing the size sets the modification time to
            // now. The two entries are the access and the modification time.
            ASSERT_EQ(::futimens(fd, times), 0);
            ::close(fd);
        }
    }

    // Loads the folder that the last writeFiles call left in shownFolder, so that call comes
    // first.
    std::unique_ptr<CPcListView> makeView(int languageId) {
        auto view = std::make_unique<CPcListView>(languageId, profile, QStringLiteral("fakesink"));
        view->resize(400, 200);  // fewer rows than a list fits: the scroll place counts
        view->OnInitialUpdate();
        view->show();
        view->f_allfile = 1;
        view->LoadFolder(QString::fromStdString(shownFolder + "/"));
        return view;
    }

    static std::vector<ShownRow> shown(const CPcListView& view) {
        std::vector<ShownRow> rows;
        CListCtrlImg* list = view.list();
        rows.reserve(static_cast<std::size_t>(list->GetItemCount()));
        for (int row = 0; row < list->GetItemCount(); ++row)
            rows.push_back({list->GetItemText(row, CPcListView::NameColumn), list->topLevelItem(row)->isSelected(),
                            list->currentItem() == list->topLevelItem(row)});
        return rows;
    }

    // The described sort: the partition sort exchanging whole rows (with their selection
    // and focus) at every swap, on the keys the column's texts make.
    static std::vector<ShownRow> describedOrder(const CPcListView& view, int column, bool ascending, int languageId) {
        std::vector<ShownRow> rows = shown(view);
        CListCtrlImg* list = view.list();
        // partitionSort exchanges the keys itself and reports the two positions. Swapping whole
        // ShownRow values at those positions carries the selection and focus marks along with the
        // name.
        auto swapRows = [&rows](int a, int b) {
            std::swap(rows[static_cast<std::size_t>(a)], rows[static_cast<std::size_t>(b)]);
        };
        if (column == CPcListView::SizeColumn) {
            std::vector<std::uint64_t> keys;
            keys.reserve(rows.size());
            for (int row = 0; row < list->GetItemCount(); ++row) {
                // The key is made of the digits in the shown text, with separators and units
                // passed over: a text such as "1,024 KB" grows through 1, 10 and 102 to 1024.
                // Files of different byte counts therefore tie when their texts show the same
                // number, and a text without digits counts as 0.
                std::uint64_t value = 0;
                for (const QChar c : list->GetItemText(row, column))
                    if (c.isDigit())
                        value = value * 10 + static_cast<std::uint64_t>(c.digitValue());
                keys.push_back(value);
            }
            pcsort::partitionSort(keys, ascending, swapRows);
        } else {
            // Every column but the size is compared as text, dates included. std::string compares
            // its bytes as unsigned values, so "Zebra" (5A) comes before "apple" (61), and the
            // lead byte of a Hangul character in the Korean code page ranks above ASCII.
            std::vector<std::string> keys;
            keys.reserve(rows.size());
            for (int row = 0; row < list->GetItemCount(); ++row)
                keys.push_back(platform::utf16ToCodePage(list->GetItemText(row, column).toStdU16String(),
                                                         platform::ansiCodePage(languageId)));
            pcsort::partitionSort(keys, ascending, swapRows);
        }
        return rows;
    }

    // Members are destroyed in reverse order, so profile goes before the two temporary folders.
    // Keep the folders declared ahead of it.
    testsupport::TempDir settings;
    testsupport::TempDir folder;
    std::string shownFolder;
    Profile profile{QStringLiteral("PlayerDesk sort test")};
};

void select(CPcListView& view, const std::set<int>& rows, int current) {
    CListCtrlImg* list = view.list();
    list->clearSelection();
    for (const int row : rows)
        list->topLevelItem(row)->setSelected(true);
    // NoUpdate moves the focus row without touching the selection just made, so the focus can rest
    // on an unselected row, as with rows 1 and 3 selected and 2 current. A negative current leaves
    // the focus row as it was.
    if (current >= 0)
        list->setCurrentItem(list->topLevelItem(current), 0, QItemSelectionModel::NoUpdate);
}

}  // namespace

TEST_F(PcListSort, EachClickGivesTheOrderOfTheDescribedSortWithSelectionAndFocus) {
    struct Case {
        const char* what;
        int languageId;
        std::vector<FileSpec> files;
        // These are row numbers in the list as first loaded, not positions in files; the two can
        // differ where the list's order is not the order written here, as with the Korean names.
        std::set<int> selected;
        int current;
        std::vector<int> clicks;
    };
    const int english = platform::EnglishLanguageId;
    const int korean = platform::KoreanLanguageId;
    // Ties matter most here. In the first case a, c, d and f share one date while b and e are one
    // and two days later, so where the four land among themselves depends on the exact swaps,
    // which a comparison of sorted keys alone would not notice.
    const std::vector<Case> cases = {
        {"equal dates among others",
         english,
         {{"a.mp3", 10, Year2003},
          {"b.mp3", 20, Year2003 + Day},
          {"c.mp3", 30, Year2003},
          {"d.mp3", 40, Year2003},
          {"e.mp3", 50, Year2003 + 2 * Day},
          {"f.mp3", 60, Year2003}},
         {1, 3},
         2,
         {CPcListView::DateColumn, CPcListView::DateColumn, CPcListView::NameColumn}},
        {"already sorted, then reversed",
         english,
         {{"a.mp3", 1024, Year2003},
          {"b.mp3", 2048, Year2003},
          {"c.mp3", 3072, Year2003},
          {"d.mp3", 4096, Year2003},
          {"e.mp3", 5120, Year2003}},
         {0, 4},
         4,
         {CPcListView::NameColumn, CPcListView::NameColumn, CPcListView::SizeColumn}},
        {"sizes reversed against names",
         english,
         {{"a.mp3", 9000, Year2003},
          {"b.mp3", 7000, Year2003},
          {"c.mp3", 5000, Year2003},
          {"d.mp3", 3000, Year2003},
          {"e.mp3", 1000, Year2003}},
         {2},
         0,
         {CPcListView::SizeColumn, CPcListView::SizeColumn}},
        {"all keys equal",
         english,
         {{"a.mp3", 100, Year2003}, {"b.mp3", 100, Year2003}, {"c.mp3", 100, Year2003}, {"d.mp3", 100, Year2003}},
         {0, 1, 2, 3},
         1,
         {CPcListView::SizeColumn, CPcListView::SizeColumn, CPcListView::DateColumn, CPcListView::TypeColumn}},
        {"Korean names in the Korean code page",
         korean,
         {{"가을.mp3", 1, Year2003},
          {"Zebra.mp3", 2, Year2003},
          {"나무.mp3", 3, Year2003},
          {"apple.mp3", 4, Year2003},
          {"한국 노래.wma", 5, Year2003},
          {"éclair.mp3", 6, Year2003},
          {"_under.mp3", 7, Year2003}},
         {0, 5},
         6,
         {CPcListView::NameColumn, CPcListView::NameColumn, CPcListView::TypeColumn}},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter gives case1, case2 and so on, because all cases share one fixture and its
        // temporary folder.
        writeFiles("case" + std::to_string(++number), c.files);
        auto view = makeView(c.languageId);
        ASSERT_EQ(view->list()->GetItemCount(), static_cast<int>(c.files.size()));
        select(*view, c.selected, c.current);
        for (const int column : c.clicks) {
            // Read before the click, because the click flips the flag: it holds the direction of
            // the coming sort, not of the last one.
            const bool ascending = view->m_sortAscending == 1;
            const std::vector<ShownRow> expected = describedOrder(*view, column, ascending, c.languageId);
            view->OnColumnClick(column);
            EXPECT_EQ(shown(*view), expected) << "column " << column;
            EXPECT_EQ(view->m_sortAscending, ascending ? 0 : 1);
            // The record behind each row has to move with its texts; otherwise a row would show
            // one file's name and hold another's details.
            for (int row = 0; row < view->list()->GetItemCount(); ++row)
                EXPECT_EQ(view->rowInfo(row)->name, view->list()->GetItemText(row, CPcListView::NameColumn)) << row;
        }
    }
}

TEST_F(PcListSort, ManyRowsOfFewKeysAndAScatteredSelection) {
    // The fixed seed and plain remainders give the same files on every run, since the output of
    // mt19937 is set by the standard.
    std::mt19937 random(20261216);
    std::vector<FileSpec> files;
    constexpr int Files = 600;
    files.reserve(Files);
    // The index i keeps names unique when the random part repeats. Seven sizes and five dates over
    // 600 files leave roughly 86 and 120 rows to a key, so most comparisons meet ties.
    for (int i = 0; i < Files; ++i)
        files.push_back({"song" + std::to_string(random() % 1000) + "-" + std::to_string(i) + ".mp3",
                         1024 * (random() % 7), Year2003 + Day * static_cast<std::int64_t>(random() % 5)});
    writeFiles("many", files);
    auto view = makeView(platform::EnglishLanguageId);
    std::set<int> selected;
    for (int row = 0; row < Files; ++row)
        if (random() % 3 == 0)
            selected.insert(row);
    select(*view, selected, 450);
    // Set after the focus row, because making a row current can itself scroll the list. Halfway
    // down leaves room for a wrong move in either direction to show.
    view->list()->verticalScrollBar()->setValue(view->list()->verticalScrollBar()->maximum() / 2);
    const int scrolledTo = view->list()->verticalScrollBar()->value();
    // If the rows all fitted in the view, the place would stay 0 and the scroll checks below would
    // prove nothing.
    ASSERT_GT(scrolledTo, 0);
    // The direction alternates from click to click, so the two size sorts run the same way but
    // from different starting orders, while the two date sorts run opposite ways.
    for (const int column : {CPcListView::SizeColumn, CPcListView::DateColumn, CPcListView::SizeColumn,
                             CPcListView::NameColumn, CPcListView::DateColumn}) {
        const bool ascending = view->m_sortAscending == 1;
        const std::vector<ShownRow> expected = describedOrder(*view, column, ascending, platform::EnglishLanguageId);
        view->OnColumnClick(column);
        // Lets pending events run first, so that a scroll or layout put off by the sort shows up
        // in the checks.
        QTest::qWait(0);
        EXPECT_EQ(shown(*view), expected) << "column " << column;
        EXPECT_EQ(view->list()->verticalScrollBar()->value(), scrolledTo) << "column " << column;
    }
}

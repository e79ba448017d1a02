// SPDX-License-Identifier: GPL-3.0-or-later
// The PC file list: the audio-only and all-files listings, the cell texts, the header-click
// sort, the selected size in status pane 8, the headers, and the clicks on the command bar.

#include "PcViewsDriver.h"
#include "WindowRig.h"

#include "shell/CMainFrame.h"
#include "shell/FrameStatusBar.h"
#include "skins/CListCtrlImg.h"
#include "views/CPcListView.h"
#include "views/CTopView.h"

#include <QFile>
#include <QHeaderView>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>

#include <algorithm>

using namespace windowtest;

namespace {

// The ull suffix makes this 64-bit arithmetic, so 4 * GiB + 1 stays 4294967297 where 32 bits would
// wrap it to 1.
constexpr std::uint64_t GiB = 1024ull * 1024 * 1024;
constexpr int SelectedSizePane = 8;

// A test first puts files into the rig's PC folder, then lists them with showPcFolder, acts on
// rows, headers or command bar buttons, and reads the result back as cell texts. googletest builds
// a new fixture for each test, so files, sort state and selection do not carry over from one test
// to the next.
class PcList : public ::testing::Test {
protected:
    // The content is built in memory before it is written, so gigabyte sizes go through
    // writeSparseFile instead.
    void writeFile(const std::string& relative, std::size_t bytes) {
        rig_.writePcFile(relative, std::string(bytes, 'x'));
    }
    // A file of `bytes` bytes that takes no room on the disk.
    void writeSparseFile(const std::string& relative, std::uint64_t bytes) {
        // resize_file needs an existing file, hence the empty one first; growing it then sets the
        // length without writing the bytes.
        writeFile(relative, 0);
        std::filesystem::resize_file(rig_.pcPath(relative), bytes);
    }
    // Call it after the file is written, since a later write would change the time again. A failed
    // ASSERT here leaves only this helper, not the calling test.
    void setWritten(const std::string& relative, QDate date) {
        QFile file(QString::fromStdString(rig_.pcPath(relative)));
        // setFileTime works on an open file only, and Append opens it for writing without cutting
        // its content off.
        ASSERT_TRUE(file.open(QIODevice::Append));
        // Noon, local time, keeps the calendar day well clear of midnight on both sides.
        ASSERT_TRUE(file.setFileTime(QDateTime(date, QTime(12, 0)), QFileDevice::FileModificationTime));
    }

    CPcListView& view() { return *rig_.frame().pcList(); }
    CListCtrlImg* list() { return view().list(); }
    QStringList names() { return columnTexts(list(), CPcListView::NameColumn); }
    // Finds the row by its file name, because row numbers change with sorting. An unknown name
    // gives -1 from indexOf, which becomes a readable text in the failure output and never reaches
    // GetItemText.
    QString cell(const QString& name, int column) {
        const int row = static_cast<int>(names().indexOf(name));
        return row < 0 ? QStringLiteral("(no row)") : list()->GetItemText(row, column);
    }
    QString selectedSize() { return rig_.frame().statusBarPanes()->paneText(SelectedSizePane); }
    // Every row's item data is the record of the file the row shows.
    void expectRowsMatchTheirRecords() {
        // Meant to run again after each reorder: a sort that moved the texts but not the item data
        // would still show the right names, yet rowInfo would return another file's record. The
        // ASSERT stops at a null record before it is dereferenced.
        for (int row = 0; row < list()->GetItemCount(); ++row) {
            const PcFileInfo* info = view().rowInfo(row);
            ASSERT_NE(info, nullptr) << row;
            EXPECT_EQ(info->name, list()->GetItemText(row, CPcListView::NameColumn)) << row;
        }
    }

    WindowRig rig_;
};

}  // namespace

TEST_F(PcList, AudioFilesOnlyOrAllFilesButNeverFolders) {
    for (const char* name : {"Mixed/a.mp3", "Mixed/b.WMA", "Mixed/c.aac", "Mixed/d.g726", "Mixed/e.txt"})
        writeFile(name, 1);
    // A folder whose name ends in .mp3 fits the audio name pattern, so only a check of the entry's
    // kind keeps it out, in the audio listing and in the full one alike.
    std::filesystem::create_directories(rig_.pcPath("Mixed/folder.mp3"));
    showPcFolder(rig_, "Mixed");
    EXPECT_EQ(names(), (QStringList{"a.mp3", "b.WMA", "c.aac", "d.g726"}));
    EXPECT_EQ(columnTexts(list(), CPcListView::TypeColumn),
              (QStringList{"mp3 File", "WMA File", "aac File", "g726 File"}));
    expectRowsMatchTheirRecords();

    CTopView* bar = rig_.frame().topView();
    // The folder is not selected again: the button alone has to set f_allfile and read the shown
    // folder anew, which brings in e.txt. The other button must undo both and leave shownFolder as
    // it was.
    QTest::mouseClick(bar->m_allselect, Qt::LeftButton);
    EXPECT_EQ(view().f_allfile, 1);
    EXPECT_EQ(names(), (QStringList{"a.mp3", "b.WMA", "c.aac", "d.g726", "e.txt"}));
    QTest::mouseClick(bar->m_mp3only, Qt::LeftButton);
    EXPECT_EQ(view().f_allfile, 0);
    EXPECT_EQ(names(), (QStringList{"a.mp3", "b.WMA", "c.aac", "d.g726"}));
    EXPECT_EQ(view().shownFolder(), pcFolderPath(rig_, "Mixed"));
}

TEST_F(PcList, RowsComeSortedByNameWhicheverPatternFoundThem) {
    // Gathered one extension at a time, as mp3, wma, aac, g726, these would read z, m, k, a, the
    // exact reverse of the expected order. No header is clicked, so the order comes from the
    // listing itself.
    for (const char* name : {"Order/z.mp3", "Order/m.wma", "Order/a.g726", "Order/k.aac"})
        writeFile(name, 1);
    showPcFolder(rig_, "Order");
    EXPECT_EQ(names(), (QStringList{"a.g726", "k.aac", "m.wma", "z.mp3"}));
    expectRowsMatchTheirRecords();
}

TEST_F(PcList, SizeTypeAndDateTexts) {
    // Sizes round up to whole KB with a comma between thousands: 1024 bytes give 1 KB, 1025 give 2
    // KB, and only an empty file shows 0 KB. 4 GiB + 1 byte is 4,194,304 KB and one byte more, so
    // 4,194,305 KB.
    struct SizeCase {
        const char* name;
        std::uint64_t bytes;
        const char* text;
    } sizes[] = {
        {"zero.mp3", 0, "0 KB"},           {"one.mp3", 1, "1 KB"},
        {"kilo.mp3", 1024, "1 KB"},        {"kilo1.mp3", 1025, "2 KB"},
        {"mega.mp3", 1048576, "1,024 KB"}, {"huge.mp3", 4 * GiB + 1, "4,194,305 KB"},
    };
    for (const SizeCase& c : sizes)
        writeSparseFile(std::string("Cells/") + c.name, c.bytes);
    // The type is what follows the last dot, in its own letter case, plus " File". archive.tar.gz
    // gives "gz File", and README, having no dot, gives " File" with the leading space. song.mp3
    // and Song.MP3 are two separate files here, which needs a file system that tells letter case
    // apart.
    struct TypeCase {
        const char* name;
        const char* text;
    } types[] = {
        {"song.mp3", "mp3 File"}, {"Song.MP3", "MP3 File"}, {"archive.tar.gz", "gz File"}, {"README", " File"}};
    for (const TypeCase& c : types)
        writeFile(std::string("Cells/") + c.name, 1);
    setWritten("Cells/song.mp3", QDate(2002, 3, 15));
    setWritten("Cells/README", QDate(1999, 12, 31));

    // Set before the folder is shown, so that the listing takes in README and archive.tar.gz,
    // which the audio-only one would leave out.
    view().f_allfile = 1;
    showPcFolder(rig_, "Cells");
    for (const SizeCase& c : sizes)
        EXPECT_EQ(cell(QString::fromLatin1(c.name), CPcListView::SizeColumn), QString::fromLatin1(c.text)) << c.name;
    for (const TypeCase& c : types)
        EXPECT_EQ(cell(QString::fromLatin1(c.name), CPcListView::TypeColumn), QString::fromLatin1(c.text)) << c.name;
    EXPECT_EQ(cell("song.mp3", CPcListView::DateColumn), QStringLiteral("2002/03/15"));
    EXPECT_EQ(cell("README", CPcListView::DateColumn), QStringLiteral("1999/12/31"));
    // The cell rounds to KB, but the record has to hold the exact 64-bit byte count.
    const PcFileInfo* huge = view().rowInfo(static_cast<int>(names().indexOf("huge.mp3")));
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->size, 4 * GiB + 1);
}

// The first header click sorts descending and the second ascending, even though the second is on
// another column: the direction belongs to the list, not to a column. m_sortAscending holds the
// direction the next click will use, so it reads 1 after the descending sort and 0 after the
// ascending one.
TEST_F(PcList, SizeSortsDescendingFirstThenFilenameAscending) {
    writeFile("Sort/a.mp3", 9 * 1024);   // 9 KB
    writeFile("Sort/b.mp3", 10 * 1024);  // 10 KB: after 9 KB by number, before it as text
    writeFile("Sort/c.mp3", 1);
    writeFile("Sort/d.mp3", 1048576);
    writeSparseFile("Sort/e.mp3", 4 * GiB + 1);  // its low 32 bits alone would make it the smallest
    showPcFolder(rig_, "Sort");
    clickRow(list(), 0);  // a.mp3, selected and focused
    ASSERT_EQ(view().selectedNames(), std::vector<std::string>{"a.mp3"});
    const QString selectedBefore = selectedSize();

    clickHeader(list(), CPcListView::SizeColumn);
    // By number, 10 KB stands above 9 KB; a descending sort of the cell texts would put "9 KB" at
    // the very top.
    EXPECT_EQ(names(), (QStringList{"e.mp3", "d.mp3", "b.mp3", "a.mp3", "c.mp3"}));
    EXPECT_EQ(columnTexts(list(), CPcListView::SizeColumn),
              (QStringList{"4,194,305 KB", "1,024 KB", "10 KB", "9 KB", "1 KB"}));
    EXPECT_EQ(view().m_sortAscending, 1);
    // The selection, the focus and the item data moved with their rows.
    EXPECT_EQ(view().selectedNames(), std::vector<std::string>{"a.mp3"});
    // Focus is checked apart from the selection: Qt keeps the current item separately, so one
    // could follow the row while the other stayed behind.
    ASSERT_NE(list()->currentItem(), nullptr);
    EXPECT_EQ(list()->currentItem()->text(0), QStringLiteral("a.mp3"));
    EXPECT_EQ(selectedSize(), selectedBefore);
    expectRowsMatchTheirRecords();

    clickHeader(list(), CPcListView::NameColumn);
    EXPECT_EQ(names(), (QStringList{"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}));
    EXPECT_EQ(view().m_sortAscending, 0);
    expectRowsMatchTheirRecords();
}

// The date text has the year first and zero-padded parts, as in 2002/01/05, so text order is also
// date order. The first click gives the newest first, the second the oldest first.
TEST_F(PcList, DatesSortAsTextAndEqualDatesKeepTheirOrder) {
    const struct {
        const char* name;
        QDate written;
    } files[] = {{"Dates/x.mp3", QDate(2002, 3, 15)},
                 {"Dates/y.mp3", QDate(2001, 12, 31)},
                 {"Dates/z.mp3", QDate(2002, 1, 5)},
                 {"Same/b.mp3", QDate(2003, 7, 1)},
                 {"Same/a.mp3", QDate(2003, 7, 1)}};
    for (const auto& file : files) {
        writeFile(file.name, 1);
        setWritten(file.name, file.written);
    }
    showPcFolder(rig_, "Dates");
    clickHeader(list(), CPcListView::DateColumn);
    EXPECT_EQ(names(), (QStringList{"x.mp3", "z.mp3", "y.mp3"}));
    clickHeader(list(), CPcListView::DateColumn);
    EXPECT_EQ(names(), (QStringList{"y.mp3", "z.mp3", "x.mp3"}));

    showPcFolder(rig_, "Same");
    ASSERT_EQ(names(), (QStringList{"a.mp3", "b.mp3"}));
    // Two clicks cover both directions. With equal dates neither may move a row; a sort that got
    // its second direction by reversing the rows would show b.mp3 first.
    for (int click = 0; click < 2; ++click) {
        clickHeader(list(), CPcListView::DateColumn);
        EXPECT_EQ(names(), (QStringList{"a.mp3", "b.mp3"})) << click;
    }
}

// Each selected file counts as whole blocks of 16384 bytes, and 64 blocks are 1048576 bytes, shown
// as 1.0MB. That is why there are 64 files of each kind.
TEST_F(PcList, SelectedSizeCountsWhole16KBlocksOfTheFilesAsTheyAreNow) {
    for (int i = 0; i < 64; ++i) {
        // The two-digit numbers and the prefixes fix the name order: blocks take rows 0 to 63 and
        // tiny files rows 64 to 127. The clicks below rely on those row numbers.
        writeFile(QString::asprintf("Sel/block%02d.mp3", i).toStdString(), 16384);
        writeFile(QString::asprintf("Sel/tiny%02d.mp3", i).toStdString(), 1);
    }
    showPcFolder(rig_, "Sel");
    ASSERT_EQ(list()->GetItemCount(), 128);
    EXPECT_EQ(selectedSize(), QStringLiteral("Selected Size =   0.0MB"));

    // One block is 16384 / 1048576, about 0.016MB, so a single file still shows as 0.0.
    clickRow(list(), 64);  // tiny00: 1 byte counts 16384
    EXPECT_EQ(selectedSize(), QStringLiteral("Selected Size =   0.0MB"));
    // Shift extends the selection from the row clicked last, giving rows 64 to 127. Their real
    // sizes add up to 64 bytes, which would show 0.0MB, so 1.0MB proves the rounding up to blocks.
    clickRow(list(), 127, Qt::ShiftModifier);  // 64 files of 1 byte
    EXPECT_EQ(selectedSize(), QStringLiteral("Selected Size =   1.0MB"));
    // A plain click drops the earlier selection and starts the new range at row 0. A file of
    // exactly 16384 bytes must count one block; counting a second would give 2.0MB.
    clickRow(list(), 0);
    clickRow(list(), 63, Qt::ShiftModifier);  // 64 files of 16384 bytes
    EXPECT_EQ(selectedSize(), QStringLiteral("Selected Size =   1.0MB"));
}

TEST_F(PcList, AVanishedFileAddsNothingAndBigFilesAddUpPast4GiB) {
    writeFile("Gone/a.mp3", 1048576);
    writeFile("Gone/b.mp3", 1048576);
    writeSparseFile("Big/a.mp3", 3 * GiB);
    writeSparseFile("Big/b.mp3", 3 * GiB);

    showPcFolder(rig_, "Gone");
    // Removed after the listing, with no wait before the clicks, so the row is still there and can
    // be selected. The size is taken from the disk at selection time: a.mp3 gives 1.0MB and b.mp3
    // nothing, though the listing recorded 1 MB for it too.
    std::filesystem::remove(rig_.pcPath("Gone/b.mp3"));
    clickRow(list(), 0);
    clickRow(list(), 1, Qt::ControlModifier);
    EXPECT_EQ(view().selectedNames().size(), 2u);
    EXPECT_EQ(selectedSize(), QStringLiteral("Selected Size =   1.0MB"));

    // Each file is below 4 GiB, but the sum of 6 GiB is not: 6144.0MB is right, while a 32-bit
    // total would wrap to 2 GiB and show 2048.0MB.
    showPcFolder(rig_, "Big");
    clickRow(list(), 0);
    clickRow(list(), 1, Qt::ControlModifier);
    EXPECT_EQ(selectedSize(), QStringLiteral("Selected Size = 6144.0MB"));
}

TEST_F(PcList, EnglishColumns) {
    QTreeWidgetItem* header = list()->headerItem();
    const char* texts[] = {"Filename", "Size", "Type", "Date"};
    const int widths[] = {182, 80, 80, 80};
    // The longest size (4 GiB) and a full date fit: the described width, or wider in a font
    // that needs more.
    const QString longest[] = {QString(), QStringLiteral("4,194,304 KB"), QStringLiteral("g726 File"),
                               QStringLiteral("2026/12/28")};
    // The name column has no longest text, so its width must be exactly 182. For the others the
    // wider value wins: if a font needed 95 pixels for a date, 95 would be expected in place of
    // 80.
    for (int column = 0; column < CPcListView::ColumnCount; ++column) {
        EXPECT_EQ(header->text(column), QString::fromLatin1(texts[column])) << column;
        const int needs = longest[column].isEmpty() ? 0 : list()->columnWidthFor(longest[column]);
        EXPECT_EQ(list()->columnWidth(column), std::max(widths[column], needs)) << column;
    }
    // The alignment is a set of flags that may hold a vertical part too, so the right-align bit is
    // tested by itself.
    EXPECT_TRUE(header->textAlignment(CPcListView::SizeColumn) & Qt::AlignRight);
}

// The language is chosen when the rig is built, so the Korean tests make their own rig and do
// without the PcList fixture.
TEST(PcListKorean, KoreanColumnHeaders) {
    WindowRig rig({.languageId = 1042});
    QTreeWidgetItem* header = rig.frame().pcList()->list()->headerItem();
    const char* texts[] = {"파일명", "크기", "종류", "날짜"};
    for (int column = 0; column < CPcListView::ColumnCount; ++column)
        EXPECT_EQ(header->text(column), QString::fromUtf8(texts[column])) << column;
}

TEST(PcListKorean, RowsComeInHangulOrderAndTheHeaderSortsByBytesOfTheKoreanCodePage) {
    // Rows are inserted in the language's order (가 before 똠); the header sorts by the
    // code page 949 bytes, where 똠 (8C 63) comes before 가 (B0 A1).
    WindowRig rig({.languageId = 1042});
    rig.writePcFile("Korean/가.mp3", "x");
    rig.writePcFile("Korean/똠.mp3", "x");
    const QString ga = QString::fromUtf8("가.mp3");
    const QString ttom = QString::fromUtf8("똠.mp3");
    showPcFolder(rig, "Korean");
    CListCtrlImg* list = rig.frame().pcList()->list();
    EXPECT_EQ(columnTexts(list, CPcListView::NameColumn), (QStringList{ga, ttom}));
    // The first click sorts descending, and B0 is above 8C, so 가 stays on top; descending Hangul
    // order would already have put 똠 first. The second click sorts ascending and brings 똠 up.
    clickHeader(list, CPcListView::NameColumn);
    EXPECT_EQ(columnTexts(list, CPcListView::NameColumn), (QStringList{ga, ttom}));
    clickHeader(list, CPcListView::NameColumn);
    EXPECT_EQ(columnTexts(list, CPcListView::NameColumn), (QStringList{ttom, ga}));
}

TEST_F(PcList, NoFolderChosenListsNothing) {
    // The program's working folder has files of its own: none of them may show.
    CTopView* bar = rig_.frame().topView();
    // With no folder chosen, asking for all files must not turn an empty path into the current
    // directory.
    QTest::mouseClick(bar->m_allselect, Qt::LeftButton);
    EXPECT_EQ(list()->GetItemCount(), 0);
    EXPECT_TRUE(view().shownFolder().isEmpty());

    writeFile("Some/a.mp3", 1);
    showPcFolder(rig_, "Some");
    ASSERT_EQ(list()->GetItemCount(), 1);
    // An empty path given after a real folder has to clear both the rows and the remembered
    // folder.
    view().LoadFolder(QString());
    EXPECT_EQ(list()->GetItemCount(), 0);
    EXPECT_TRUE(view().shownFolder().isEmpty());
}

TEST_F(PcList, AClickDisablesDeleteAndEnablesConvert) {
    CTopView* bar = rig_.frame().topView();
    // Both buttons start in the state opposite to the expected one, so the click itself must
    // change them. No folder is shown, so the click lands on an empty list: it counts without
    // hitting a row.
    bar->m_delete->setEnabled(true);
    bar->m_conv->setEnabled(false);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(bar->m_delete->isEnabled());
    EXPECT_TRUE(bar->m_conv->isEnabled());
}

// The dot is part of the ending: ".g726" alone counts and "g726" does not. Only the end of the
// name matters, so memo.g726.mp3 is no voice file.
TEST(PcListVoiceFiles, ANameEndingInG726WhateverItsCase) {
    const struct {
        const char* name;
        int voice;
    } cases[] = {{"memo.g726", 1}, {"MEMO.G726", 1}, {".g726", 1}, {"g726", 0}, {"memo.mp3", 0}, {"memo.g726.mp3", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CPcListView::IsVoiceFile(QString::fromLatin1(c.name)), c.voice) << c.name;
}

TEST_F(PcList, TheListFollowsFilesMadeAndDeletedElsewhereKeepingTheSelection) {
    for (const char* name : {"Live/a.mp3", "Live/b.mp3", "Live/c.mp3"})
        writeFile(name, 1);
    showPcFolder(rig_, "Live");
    clickRow(list(), 0);
    clickRow(list(), 2, Qt::ControlModifier);  // a.mp3 and c.mp3
    ASSERT_EQ(view().selectedNames(), (std::vector<std::string>{"a.mp3", "c.mp3"}));

    // One file appears and a selected one goes, both behind the list's back. b2.mp3 belongs
    // between b.mp3 and c.mp3, so a row merely added at the end would fail.
    writeFile("Live/b2.mp3", 1);
    std::filesystem::remove(rig_.pcPath("Live/a.mp3"));
    // The change reaches the list through the event loop, so the test keeps events running until
    // the rows match, for a second at most. On a timeout the names actually shown are printed.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            return names() == QStringList{"b.mp3", "b2.mp3", "c.mp3"};
        },
        1000))
        << names().join(' ').toStdString();
    // The deleted a.mp3 leaves the selection and c.mp3 stays. The focus is on c.mp3 as well,
    // because it was clicked last.
    EXPECT_EQ(view().selectedNames(), std::vector<std::string>{"c.mp3"});
    ASSERT_NE(list()->currentItem(), nullptr);
    EXPECT_EQ(list()->currentItem()->text(0), QStringLiteral("c.mp3"));
    EXPECT_EQ(selectedSize(), QStringLiteral("Selected Size =   0.0MB"));
    expectRowsMatchTheirRecords();
}

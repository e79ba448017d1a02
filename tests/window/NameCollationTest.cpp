// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of the PC list and siblings of the folder tree come in the desktop's collation:
// case only as the last difference, accented letters beside their plain ones, digits one
// by one; the header's sort keeps its byte order.

#include "PcViewsDriver.h"
#include "WindowRig.h"

#include "skins/CListCtrlImg.h"
#include "views/NameCollation.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <vector>

using namespace windowtest;

namespace {

// Checks the order that NameCollation gives to names, first by calling it directly and then
// through the window. order() answers with positions in the vector it was given, so the direct
// tests either rebuild the name list from those positions or compare the positions themselves. The
// last test writes files and folders, shows them and reads the rows of the PC list and the tree
// back. It then clicks the list's header, which replaces the collation by a sort on bytes.
QStringList collated(const QLocale& locale, const QStringList& names) {
    const std::vector<QString> given(names.cbegin(), names.cend());
    QStringList sorted;
    for (const std::size_t index : NameCollation(locale).order(given))
        sorted.append(given[index]);
    return sorted;
}

struct CollationCase {
    const char* what;
    QStringList given;
    QStringList expected;
};

}  // namespace

TEST(NameCollation, OrdersNamesAsTheDesktopsListsDo) {
    const std::vector<CollationCase> cases = {
        {"case last",
         {"Song.mp3", "one.mp3", "memo03.g726", "MEMO02.g726"},
         {"MEMO02.g726", "memo03.g726", "one.mp3", "Song.mp3"}},
        {"names differing in case alone", {"Song.mp3", "song.mp3", "SONG.mp3"}, {"song.mp3", "Song.mp3", "SONG.mp3"}},
        {"accents beside plain letters",
         {"zoo.mp3", "élan.mp3", "Eden.mp3", "eagle.mp3"},
         {"eagle.mp3", "Eden.mp3", "élan.mp3", "zoo.mp3"}},
        {"Korean in its own order", {"다리.mp3", "가방.mp3", "나비.mp3"}, {"가방.mp3", "나비.mp3", "다리.mp3"}},
        {"digits one by one", {"track2.mp3", "track10.mp3", "Track1.mp3"}, {"Track1.mp3", "track10.mp3", "track2.mp3"}},
    };
    // One expectation serves all three locales, so no case may mix Hangul with Latin names: which
    // script comes first depends on the locale, and the next test covers that.
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Korean), QLocale::c()})
        for (const CollationCase& test : cases)
            EXPECT_EQ(collated(locale, test.given), test.expected)
                << test.what << " in " << locale.name().toStdString();
}

TEST(NameCollation, EachLocalePutsItsOwnScriptWhereItsReadersLook) {
    const QStringList given = {"가방.mp3", "Zulu.mp3", "apple.mp3"};
    // The parentheses around the braced list are needed: the preprocessor would otherwise split
    // the macro's arguments at its commas.
    EXPECT_EQ(collated(QLocale(QLocale::English), given), (QStringList{"apple.mp3", "Zulu.mp3", "가방.mp3"}));
    EXPECT_EQ(collated(QLocale(QLocale::Korean), given), (QStringList{"가방.mp3", "apple.mp3", "Zulu.mp3"}));
}

TEST(NameCollation, EqualNamesKeepTheOrderTheyCame) {
    // A decomposed é reads as the composed one: both stay, the composed first by its code.
    const QString composed = QString::fromUtf8("\xC3\xA9t\xC3\xA9.mp3");
    // CC 81 is the combining acute accent U+0301 after a plain e, while C3 A9 above is the single
    // character U+00E9.
    const QString decomposed = QString::fromUtf8("e\xCC\x81te\xCC\x81.mp3");
    const std::vector<QString> names = {decomposed, composed, QStringLiteral("a.mp3")};
    // The result holds positions in names: 2 is a.mp3, then 0 and 1, the two spellings in the
    // order given.
    EXPECT_EQ(NameCollation(QLocale(QLocale::English)).order(names), (std::vector<std::size_t>{2, 0, 1}));
}

TEST(NameCollation, TheListAndTheTreeInsertInItAndTheHeaderSortsByBytes) {
    WindowRig rig;
    const QStringList names = {"Song.mp3", "one.mp3", "élan.mp3", "가방.mp3", "MEMO02.g726", "memo03.g726"};
    for (const QString& name : names)
        rig.writePcFile("Mixed/" + name.toStdString(), "data");
    for (const char* name : {"Song.mp3", "one.mp3", "memo03.g726", "MEMO02.g726"})
        rig.writePcFile(std::string("Plain/") + name, "data");
    for (const char* folder : {"Mixed/Rock", "Mixed/ambient", "Mixed/Édith", "Mixed/가요"})
        rig.writePcFile(std::string(folder) + "/a.mp3", "data");

    showPcFolder(rig, "Mixed");
    const QStringList expectedRows = {"élan.mp3", "MEMO02.g726", "memo03.g726", "one.mp3", "Song.mp3", "가방.mp3"};
    EXPECT_EQ(columnTexts(pcList(rig), 0), expectedRows);
    EXPECT_EQ(childTexts(openFolders(rig, "Mixed")), (QStringList{"ambient", "Édith", "Rock", "가요"}));

    // The Filename header sorts by the names' bytes, as it always did: descending first.
    showPcFolder(rig, "Plain");
    EXPECT_EQ(columnTexts(pcList(rig), 0), (QStringList{"MEMO02.g726", "memo03.g726", "one.mp3", "Song.mp3"}));
    // Lowercase ASCII has higher bytes than uppercase, so descending gives o (6F), m (6D), S (53),
    // M (4D). The second click turns that round.
    clickHeader(pcList(rig), 0);
    EXPECT_EQ(columnTexts(pcList(rig), 0), (QStringList{"one.mp3", "memo03.g726", "Song.mp3", "MEMO02.g726"}));
    clickHeader(pcList(rig), 0);
    EXPECT_EQ(columnTexts(pcList(rig), 0), (QStringList{"MEMO02.g726", "Song.mp3", "memo03.g726", "one.mp3"}));
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Names printed on the terminal: control characters and bytes that are not UTF-8 come out
// as escapes, so a name can neither drive the terminal nor forge a line of output.

#include "cli/PrintableText.h"
#include "cli/TerminalFrame.h"

#include <gtest/gtest.h>
#include <sstream>

// Compares the exact text returned for each row. Newline, tab and return come back as a backslash
// and a letter, the other escaped bytes as a backslash and three octal digits, bell included, so
// \a gives \007. A name's own backslash is doubled, which keeps a real newline apart from a name
// that spells a backslash and an n.
TEST(PrintableText, EscapesWhatCouldDriveTheTerminalAndKeepsPrintableUtf8) {
    struct Case {
        const char* label;
        std::string text;
        std::string shown;
    };
    // The CSI row is written as two literals because a hex escape takes in the hex digits that
    // follow it: \x9b31 in one piece would be read as a single number.
    const Case cases[] = {
        {"plain", "song.mp3", "song.mp3"},
        {"Korean and accents", "한국 노래 é.mp3", "한국 노래 é.mp3"},
        {"ESC colour sequence", "\x1b[31mred.mp3", "\\033[31mred.mp3"},
        {"newline forging a line", "a.mp3\n1 copied", "a.mp3\\n1 copied"},
        {"tab, return, bell, DEL", "a\tb\rc\ad\x7f", "a\\tb\\rc\\007d\\177"},
        {"the backslash itself", "a\\n.mp3", "a\\\\n.mp3"},
        {"C1 control CSI in UTF-8",
         "a\xc2\x9b"
         "31m",
         "a\\302\\23331m"},
        {"a lone byte that is not UTF-8", "a\xff.mp3", "a\\377.mp3"},
        {"a cut UTF-8 sequence", "a\xed\x95", "a\\355\\225"},
        {"an overlong slash", "\xc0\xaf", "\\300\\257"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(cli::printable(c.text), c.shown);
    }
}

TEST(PrintableText, MessagesAndTheProgressBarShowNamesEscaped) {
    std::ostringstream out;
    platform::VirtualClock clock;
    cli::TerminalFrame ui(out, true, clock);
    ui.messageBox("\x1b]0;owned\x07 could not be written", "PlayerDesk", playerfiles::MessageIcon::Error,
                  playerfiles::MessageButtons::Ok);
    ui.createProgressDialog();
    ui.progressDialogMessage(playerfiles::ProgressCode::FileCount, 1);
    ui.progressFileName("evil\x1b[2Jname.mp3");
    ui.progressDialogMessage(playerfiles::ProgressCode::FileNumber, 1);
    ui.finishProgress(true);

    const std::string shown = out.str();
    // Looking for the raw bytes alone would also pass if the names were dropped, so the escaped
    // forms are required too.
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
    EXPECT_EQ(shown.find('\x07'), std::string::npos) << shown;
    EXPECT_NE(shown.find("\\033]0;owned\\007 could not be written"), std::string::npos) << shown;
    EXPECT_NE(shown.find("evil\\033[2Jname.mp3"), std::string::npos) << shown;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's window: the start values and settings it hands the conversion component,
// the tag fields, the genre list, the records PlayerDesk sends it, and the batch with its
// stops, texts and completion messages. Voice files are random G.726 code words (every
// byte sequence is a valid one), converted for real by the component.

#include "ipc/ConversionMessages.h"
#include "soundshift/GenreList.h"
#include "soundshift/frmDialog.h"
#include "soundshift/frmMP3.h"
#include "support/FileBytes.h"
#include "support/Patterned.h"
#include "support/TempDir.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <gtest/gtest.h>

using namespace soundshift;
using namespace conversion;

namespace {

// Drives a real converter window inside the test process. Converter feeds WindowProc the messages
// PlayerDesk would send, and its two callbacks keep the message boxes, as ShownBox records, and
// the completion messages for the tests to read. A click on Convert returns when the batch has
// ended or stopped, so a test that must act in the middle sets up a BatchWatcher first, whose
// timer fires while the batch handles events. Expected format texts come from a second
// ConversionComponent given the expected numbers.
struct ShownBox {
    QString text;
    QString caption;
};

// A converter window with its message boxes and completion messages recorded.
class Converter {
public:
    // Both callbacks keep the address of this object, so a Converter has to stay where it was
    // built. They are in place before the form exists, so boxes are recorded instead of waiting
    // for a user.
    Converter() {
        ConverterSeams seams;
        seams.messageBox = [this](const QString& text, const QString& caption, QMessageBox::Icon) {
            boxes.push_back({text, caption});
        };
        seams.sendCompleted = [this] { ++completions; };
        form = std::make_unique<frmDialog>(std::make_unique<ConversionComponent>(), seams);
        form->show();
    }

    // Sends the number of files to expect, which the count pane shows as its total. It adds
    // nothing to the list; hand does that.
    void announce(short count) {
        ipc::BusMessage message;
        message.id = WM_CNV_COUNT;
        message.lParam = count;
        form->WindowProc(message, {});
    }
    // Returns the window's answer: 1 for a record it listed, 0 for one it refused. The defaults
    // make a well-formed record; another tag or withZero = false spoils one property at a time.
    std::int64_t hand(const std::string& path, std::uint32_t tag = VoiceFileTag, bool withZero = true) {
        ipc::BusMessage message;
        message.id = WM_COPYDATA;
        ipc::CopyData data;
        data.tag = tag;
        data.bytes.assign(path.begin(), path.end());
        if (withZero)
            data.bytes.push_back(0);
        message.copyData = data;
        return form->WindowProc(message, {});
    }

    std::unique_ptr<frmDialog> form;
    std::vector<ShownBox> boxes;
    int completions = 0;
};

// Voice files of `seconds` of random code words at 32 kbit/s.
std::string voiceFile(const testsupport::TempDir& dir, const std::string& name, double seconds, unsigned seed) {
    // 32 kbit/s is 32000 / 8 = 4000 bytes a second, so 2.0 seconds give 8000 bytes and 60.0 give
    // 240000. The length decides how long a test has to act during the conversion.
    std::string path = dir.file(name);
    testsupport::writeFileText(path, testsupport::patterned(static_cast<std::size_t>(seconds * 4000), seed));
    return path;
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

// Watches the window while the batch runs (each progress step handles events): records
// each file number the count pane shows, and runs `atEachStep` with it.
class BatchWatcher {
public:
    // Declare the watcher after its Converter, which it holds by reference, and before the click
    // on Convert. The timer is a member, so its connection ends with the watcher.
    BatchWatcher(Converter& converter, std::function<void(const QString&)> atEachStep = {})
        : converter_(converter), atEachStep_(std::move(atEachStep)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const QString pane = converter_.form->statusPane2->text();
            // Many ticks see the same pane, so a text is stored when it differs from the last one.
            // atEachStep_ runs on every tick all the same, which is why the callbacks below keep a
            // flag to act once.
            if (panes.empty() || panes.back() != pane)
                panes.push_back(pane);
            if (atEachStep_)
                atEachStep_(pane);
        });
        // An interval of 0 makes the timer fire whenever events are handled, so short files are
        // not missed between ticks.
        timer_.start(0);
    }
    std::vector<QString> panes;

private:
    Converter& converter_;
    std::function<void(const QString&)> atEachStep_;
    QTimer timer_;
};

}  // namespace

// A window manager that tiles gives the window at least its minimum size: every control the
// form shows (the convert area and the status bar) lies inside it.
TEST(ConverterWindow, ItsMinimumSizeHoldsEveryControlItShows) {
    Converter c;
    const QRect least(QPoint(0, 0), c.form->minimumSize());
    // A window without a minimum size would give an empty rectangle; the test stops here with that
    // cause instead of one failure per control.
    ASSERT_FALSE(least.isEmpty());
    int shown = 0;
    // geometry() is relative to the parent, so just the form's direct children can be compared
    // with the form's own rectangle.
    for (QWidget* child : c.form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isHidden() || child->geometry().left() >= c.form->width() ||
            child->geometry().top() >= c.form->height())
            continue;  // the settings panels lie beyond the window's edges until it is enlarged
        ++shown;
        EXPECT_TRUE(least.contains(child->geometry()))
            << child->metaObject()->className() << " at " << child->geometry().x() << "," << child->geometry().y()
            << " " << child->width() << "x" << child->height() << " in " << least.width() << "x" << least.height();
    }
    // Guards against a loop that skipped every child and so checked nothing.
    EXPECT_GT(shown, 0);
}

TEST(ConverterSettings, TheStartValuesReachTheComponent) {
    Converter c;
    ConversionComponent reference;
    reference.SetMp3Format(32, 2, 44100, 2, 0, 5);
    // The rate number is one above the button's id: id 2, 32 kbps, is rate 3, and id 0, 16 kbps,
    // is rate 1.
    reference.SetG726Rate(3);
    EXPECT_EQ(c.form->mp3Text->text().toStdString(), reference.Mp3FormatText());
    EXPECT_EQ(c.form->g726Text->text().toStdString(), reference.G726FormatText());
    // What is marked at start: 32 kbps G.726, 44100 Hz, stereo, and "128" (not used until clicked).
    EXPECT_EQ(c.form->g726Options->checkedId(), 2);
    EXPECT_EQ(c.form->frequencyOptions->checkedButton()->text(), QStringLiteral("44100"));
    EXPECT_EQ(c.form->channelOptions->checkedButton()->text(), QStringLiteral("Stereo"));
    EXPECT_EQ(c.form->bitrateOptions->checkedButton()->text(), QStringLiteral("128"));
    // The marked "128" and the value in use differ at start, so the bit rate must be read from the
    // settings and not from the button.
    EXPECT_EQ(c.form->settings.MP3Kbps, 32);
}

TEST(ConverterSettings, ClicksChangeTheFormatAndAreLogged) {
    Converter c;
    c.form->frequencyOptions->button(0)->click();  // 8000
    c.form->channelOptions->button(0)->click();    // mono
    c.form->g726Options->button(0)->click();       // 16 kbps
    ConversionComponent reference;
    reference.SetMp3Format(32, 1, 8000, 2, 0, 5);
    reference.SetG726Rate(1);
    EXPECT_EQ(c.form->mp3Text->text().toStdString(), reference.Mp3FormatText());
    EXPECT_EQ(c.form->g726Text->text().toStdString(), reference.G726FormatText());
    // One row per click, in click order. The count is asserted because the lines below read the
    // rows by index.
    ASSERT_EQ(c.form->ListView1->topLevelItemCount(), 3);
    EXPECT_EQ(c.form->ListView1->topLevelItem(0)->text(2), QStringLiteral("Set Frequency:  8000 Hz"));
    EXPECT_EQ(c.form->ListView1->topLevelItem(1)->text(2), QStringLiteral("Set Mono"));
    EXPECT_EQ(c.form->ListView1->topLevelItem(2)->text(2), QStringLiteral("Set G726 Bitrate:  16 Kbps"));
}

TEST(ConverterSettings, VariableBitRateFromTheAdvancedDialogIsHandedOverWhenItCloses) {
    Converter c;
    {
        // The dialog works on the form's own settings, so its choices outlive this block. The
        // component learns of them at SetFormats.
        frmMP3 dialog(c.form->settings, c.form.get());
        EXPECT_FALSE(dialog.vbrQuality()->isEnabled());
        EXPECT_EQ(dialog.vbrEnabled()->text(), QStringLiteral("No"));
        dialog.vbrEnabled()->click();
        EXPECT_EQ(dialog.vbrEnabled()->text(), QStringLiteral("Yes"));
        EXPECT_TRUE(dialog.vbrMaxBitrate()->button(1)->isEnabled());
    }
    c.form->SetFormats();  // what closing the dialog does
    ConversionComponent reference;
    // The fifth number is 0 while variable bit rate is off and 192 once it is on; the other
    // numbers keep their start values.
    reference.SetMp3Format(32, 2, 44100, 2, 192, 5);
    reference.SetG726Rate(3);
    EXPECT_EQ(c.form->mp3Text->text().toStdString(), reference.Mp3FormatText());
}

TEST(ConverterTags, FieldsFollowTheComponentAndAYearMustBeANumber) {
    Converter c;
    // The component starts with tags off: the fields are empty and disabled.
    EXPECT_FALSE(c.form->titleField->isEnabled());
    EXPECT_TRUE(c.form->titleField->text().isEmpty());
    c.form->Information->click();
    EXPECT_TRUE(c.form->component()->InformationEnabled);
    EXPECT_TRUE(c.form->titleField->isEnabled());
    // The year is set behind the field's back. The rejected letter then makes the field show the
    // component's value again, 1999.
    c.form->component()->Year = 1999;
    QTest::keyClicks(c.form->yearField, QStringLiteral("a"));
    EXPECT_EQ(c.form->yearField->text(), QStringLiteral("1999"));
    // Without this the digits would be typed after "1999". The keys arrive one by one, so the
    // component takes 2003 from the last of them.
    c.form->yearField->clear();
    QTest::keyClicks(c.form->yearField, QStringLiteral("2003"));
    EXPECT_EQ(c.form->component()->Year, 2003);
    QTest::keyClicks(c.form->titleField, QStringLiteral("Memo"));
    EXPECT_EQ(c.form->component()->Title, "Memo");
}

TEST(ConverterTags, TheGenreListHas148NumberedEntries) {
    const QStringList genres = genreList();
    // Asserted, since the lines below index up to 147.
    ASSERT_EQ(genres.size(), 148);
    // Numbers have at least two digits, so 0 is "00" and 100 stays as it is. The names are
    // compared to the letter, with the space that ends entry 99.
    EXPECT_EQ(genres[0], QStringLiteral("00 - Blues"));
    EXPECT_EQ(genres[99], QStringLiteral("99 - Acoustic "));
    EXPECT_EQ(genres[100], QStringLiteral("100 - Humour"));
    EXPECT_EQ(genres[136], QStringLiteral("136 - Christian Gangsta"));
    EXPECT_EQ(genres[140], QStringLiteral("140 - Contemporary C"));
    EXPECT_EQ(genres[147], QStringLiteral("147 - SynthPop"));
}

TEST(ConverterRecords, OnlyWellFormedVoiceFileRecordsAreListed) {
    Converter c;
    EXPECT_EQ(c.hand("/tmp/a.g726"), 1);
    EXPECT_EQ(c.hand("/tmp/b.g726", 3), 0);                    // another tag
    EXPECT_EQ(c.hand("/tmp/c.g726", VoiceFileTag, false), 0);  // no closing zero
    EXPECT_EQ(c.hand(std::string(511, 'x')), 1);               // 512 bytes with its zero: the limit
    EXPECT_EQ(c.hand(std::string(512, 'x')), 0);               // one more
    // Of the five records, the first and the one of exactly 512 bytes were taken; refused ones
    // leave the list as it was.
    EXPECT_EQ(c.form->paths().size(), 2u);
    // The pane shows the announced 3, although two files are listed.
    c.announce(3);
    EXPECT_EQ(c.form->statusPane2->text(), QStringLiteral("0 / 3"));
}

TEST(ConverterBatch, ThreeFilesConvertInOrderThenPlayerDeskIsToldAndTheWindowCloses) {
    testsupport::TempDir dir;
    Converter c;
    std::vector<std::string> files;
    files.reserve(3);
    for (int i = 0; i < 3; ++i)
        files.push_back(voiceFile(dir, "memo" + std::to_string(i) + ".g726", 2.0, static_cast<unsigned>(i + 1)));
    c.announce(3);
    for (const std::string& f : files)
        c.hand(f);
    BatchWatcher watcher(c);
    c.form->Convert->click();

    // The exact list shows that no file was skipped, repeated or taken out of order.
    EXPECT_EQ(watcher.panes, (std::vector<QString>{"1 / 3", "2 / 3", "3 / 3"}));
    for (const std::string& f : files)
        EXPECT_TRUE(exists(f + ".mp3")) << f;
    EXPECT_TRUE(c.boxes.empty());
    EXPECT_EQ(c.completions, 2);  // at the end of the batch, and again as the window closes
    EXPECT_FALSE(c.form->isVisible());
    EXPECT_EQ(c.form->Convert->text(), QStringLiteral("Convert Now!"));
}

TEST(ConverterBatch, StopsAndTheirTexts) {
    // `box` is the beginning of the expected text, `completions` the messages sent by the time the
    // click returns, and `closes` whether the window has gone by then. An existing output ends the
    // batch as a finished one does, with 2 messages; a missing input leaves the window open with
    // none.
    struct Case {
        const char* what;
        bool duplicate;
        bool outputExists;
        bool missing;
        QString box;
        int completions;
        bool closes;
    } cases[] = {
        {"the same path twice: the second finds the first's output", true, false, false,
         QStringLiteral("It's overlap file exist."), 2, true},
        {"an output left from before", false, true, false, QStringLiteral("It's overlap file exist."), 2, true},
        {"a file that is gone", false, false, true, QStringLiteral("Invalid input file name: "), 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        testsupport::TempDir dir;
        Converter c;
        const std::string first = voiceFile(dir, "a.g726", 1.0, 1);
        const std::string second = k.missing ? dir.file("gone.g726") : voiceFile(dir, "b.g726", 1.0, 2);
        // An empty file will do: what counts is that the output's name is taken.
        if (k.outputExists)
            testsupport::writeFileText(second + ".mp3", "");
        c.hand(first);
        // For the duplicate, the first entry has already written a.g726.mp3 when the second is
        // reached, so the second meets its own output.
        c.hand(k.duplicate ? first : second);
        c.form->Convert->click();
        ASSERT_EQ(c.boxes.size(), 1u);
        EXPECT_TRUE(c.boxes[0].text.startsWith(k.box)) << c.boxes[0].text.toStdString();
        if (k.box.startsWith(QStringLiteral("It's"))) {
            EXPECT_EQ(c.boxes[0].caption, QStringLiteral("Warning"));
        }
        EXPECT_EQ(c.completions, k.completions);
        EXPECT_EQ(c.form->isVisible(), !k.closes);
        // The trouble lies with the second entry in all three cases, so the first has been
        // converted by then.
        EXPECT_TRUE(exists(first + ".mp3"));
        if (k.missing) {
            EXPECT_FALSE(c.form->Convert->isEnabled());  // stopped: the button stays disabled
            c.form->close();                             // the user closes it: PlayerDesk is told
            EXPECT_EQ(c.completions, 1);
        }
    }
}

TEST(ConverterBatch, CancelDuringTheSecondOfThreeAbortsItAndConvertsNoMore) {
    testsupport::TempDir dir;
    Converter c;
    std::vector<std::string> files;
    files.reserve(3);
    // 60 seconds, 240000 bytes each, leave time for the cancel to arrive while the second file is
    // converting.
    for (int i = 0; i < 3; ++i)
        files.push_back(voiceFile(dir, "long" + std::to_string(i) + ".g726", 60.0, static_cast<unsigned>(i + 7)));
    c.announce(3);
    for (const std::string& f : files)
        c.hand(f);
    bool cancelled = false;
    BatchWatcher watcher(c, [&](const QString& pane) {
        // The pane names the second file and the bar shows progress, so the click comes while work
        // is under way. The flag keeps later ticks from clicking again.
        if (!cancelled && pane == QStringLiteral("2 / 3") && c.form->PrgBar->value() > 0) {
            cancelled = true;
            c.form->cmdCancel->click();
        }
    });
    c.form->Convert->click();

    // Shows that the cancel was really sent; without it the checks below would speak of another
    // run.
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(exists(files[0] + ".mp3"));
    EXPECT_FALSE(exists(files[1] + ".mp3"));  // aborted: nothing left behind
    EXPECT_FALSE(exists(files[2] + ".mp3"));
    // Three voice files and one MP3 make 4, so a partial output under any other name would be
    // noticed too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 4);
    EXPECT_GE(c.completions, 1);
    EXPECT_FALSE(c.form->isVisible());
}

TEST(ConverterBatch, AnEmptyListFinishesAtOnce) {
    Converter c;
    c.form->Convert->click();
    // The same two messages as after a full batch: one for its end and one for the closing window.
    EXPECT_EQ(c.completions, 2);
    EXPECT_FALSE(c.form->isVisible());
}

TEST(ConverterBatch, FilesHandedOverDuringTheBatchAreConvertedToo) {
    testsupport::TempDir dir;
    Converter c;
    // 20 seconds, 80000 bytes, keep the batch busy until the timer has handed over the second
    // file.
    const std::string first = voiceFile(dir, "first.g726", 20.0, 1);
    const std::string late = voiceFile(dir, "late.g726", 1.0, 2);
    c.hand(first);
    bool handed = false;
    BatchWatcher watcher(c, [&](const QString&) {
        // Without the flag each tick would list late.g726 again, and the repeated entry would stop
        // on the output of the first.
        if (!handed) {
            handed = true;
            c.hand(late);
        }
    });
    c.form->Convert->click();
    EXPECT_TRUE(exists(first + ".mp3"));
    // The batch must look at the list's current length as it goes on, not at the one it had when
    // Convert was clicked.
    EXPECT_TRUE(exists(late + ".mp3"));
}

TEST(ConverterBatch, QuitEndsWithoutAWordAndACloseDuringAConversionWaitsForIt) {
    testsupport::TempDir dir;
    {
        Converter c;
        ipc::BusMessage quit;
        quit.id = WM_CNV_QUIT;
        c.form->WindowProc(quit, {});
        // Lets the window handle events still waiting after the quit message before its state is
        // checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(c.form->isVisible());
        // Unlike the user's close, which sends a completion message, a quit sends none.
        EXPECT_EQ(c.completions, 0);
    }
    Converter c;
    const std::string file = voiceFile(dir, "long.g726", 60.0, 3);
    c.hand(file);
    bool closed = false;
    BatchWatcher watcher(c, [&](const QString&) {
        if (!closed && c.form->PrgBar->value() > 0) {
            // Set before close(), so that a tick arriving while it runs does not close the window
            // a second time.
            closed = true;
            c.form->close();                   // the close box while the component converts
            EXPECT_TRUE(c.form->isVisible());  // it waits for the conversion to return
        }
    });
    c.form->Convert->click();
    EXPECT_TRUE(closed);
    // The close put off during the conversion has taken effect by the time the click returns.
    EXPECT_FALSE(c.form->isVisible());
    // The close also aborts the conversion, so no output is left.
    EXPECT_FALSE(exists(file + ".mp3"));
    EXPECT_GE(c.completions, 1);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// PlayerDesk's Convert command with the real converter program on the real message bus:
// the voice files of the selection are handed over (the converter converts them when
// "Convert Now!" is pressed; here a WM_CNV_START does that), the completion ends the wait
// and the PC list shows the new MP3 files. Also: no voice file, no converter window, a
// converter that dies mid-batch, and one that stops answering.

#include "PcViewsDriver.h"
#include "WindowRig.h"

#include "ipc/ConversionMessages.h"
#include "ipc/MessageBus.h"
#include "skins/CListCtrlImg.h"
#include "support/FileBytes.h"
#include "support/Patterned.h"
#include "support/ProgramRunner.h"
#include "support/TempDir.h"
#include "views/CPcListView.h"
#include "views/CTopView.h"

#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// Acts on the converter once its window is on the bus, from inside the handoff's waits.
class ConverterDriver {
public:
    explicit ConverterDriver(std::function<void(ipc::MessageBus&, std::int64_t pid)> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (done_)
                return;
            const auto pid = bus_.findWindow(QString::fromUtf8(conversion::ConverterTitle), 100);
            // Wait until PlayerDesk has handed over its files (the converter lists them).
            if (!pid || ++polls_ < 25)
                return;
            done_ = true;
            act_(bus_, *pid);
        });
        timer_.start(20);
    }
    bool acted() const { return done_; }

private:
    ipc::MessageBus bus_;
    std::function<void(ipc::MessageBus&, std::int64_t)> act_;
    QTimer timer_;
    bool done_ = false;
    int polls_ = 0;
};

void startBatch(ipc::MessageBus& bus, std::int64_t pid) {
    ipc::BusMessage start;
    start.id = conversion::WM_CNV_START;
    bus.sendMessage(QString::fromUtf8(conversion::ConverterTitle), start, 5000, pid);
}

QStringList listed(WindowRig& rig) { return columnTexts(pcList(rig), 0); }

// Longer than the handoff's send time-out (10 s).
constexpr int StallMs = 15000;

RigOptions withConverter(const QString& program) {
    RigOptions options;
    options.converterProgram = program;
    return options;
}

}  // namespace

TEST(ConversionHandoff, AMixedSelectionHandsOverItsVoiceFilesAndTheListShowsTheirMp3s) {
    WindowRig rig(withConverter(QString::fromStdString(testsupport::builtProgram("shell/SoundShift"))));
    for (const char* name : {"Voice/MEMO01.G726", "Voice/memo02.g726", "Voice/song.mp3"})
        rig.writePcFile(name, testsupport::patterned(8000, 1));
    showPcFolder(rig, QStringLiteral("Voice"));
    pcList(rig)->selectRows({0, 1, 2});
    ConverterDriver driver(startBatch);

    QTest::mouseClick(rig.frame().topView()->m_conv, Qt::LeftButton);

    EXPECT_TRUE(driver.acted());
    EXPECT_TRUE(rig.boxes.empty()) << (rig.boxes.empty() ? "" : rig.boxes[0].text);
    EXPECT_TRUE(std::filesystem::exists(rig.pcPath("Voice/MEMO01.G726.mp3")));
    EXPECT_TRUE(std::filesystem::exists(rig.pcPath("Voice/memo02.g726.mp3")));
    EXPECT_FALSE(std::filesystem::exists(rig.pcPath("Voice/song.mp3.mp3")));
    EXPECT_TRUE(listed(rig).contains(QStringLiteral("memo02.g726.mp3")));  // the list was refilled
    EXPECT_TRUE(rig.frame().topView()->m_conv->isEnabled());
}

TEST(ConversionHandoff, NoVoiceFileSaysSoAndStartsNothing) {
    WindowRig rig(withConverter(QStringLiteral("/nonexistent/SoundShift")));
    rig.writePcFile("Songs/a.mp3", "a");
    showPcFolder(rig, QStringLiteral("Songs"));
    pcList(rig)->selectRows({0});
    QTest::mouseClick(rig.frame().topView()->m_conv, Qt::LeftButton);
    ASSERT_EQ(rig.boxes.size(), 1u);
    EXPECT_EQ(rig.boxes[0].text, "Voice file(s) not found");
    EXPECT_EQ(rig.boxes[0].caption, "Warning");
}

// Paths the converter cannot be handed (more than 511 bytes) are named in one box, the first
// few and how many more, however many there are; nothing is started for them.
TEST(ConversionHandoff, PathsTooLongForTheConverterAreNamedInOneShortBox) {
    WindowRig rig(withConverter(QStringLiteral("/nonexistent/SoundShift")));
    const std::string deep = std::string(200, 'd') + "/" + std::string(200, 'e');
    for (int i = 1; i <= 5; ++i)
        rig.writePcFile(deep + "/" + std::string(100, 'm') + std::to_string(i) + ".g726", "v");
    showPcFolder(rig, QString::fromStdString(deep));
    ASSERT_EQ(listed(rig).size(), 5);
    pcList(rig)->selectRows({0, 1, 2, 3, 4});
    QTest::mouseClick(rig.frame().topView()->m_conv, Qt::LeftButton);

    ASSERT_EQ(rig.boxes.size(), 1u);
    const std::string first = rig.pcPath(deep + "/" + std::string(100, 'm') + "1.g726");
    EXPECT_EQ(rig.boxes[0].text.rfind("These 5 voice files have paths too long for the converter (511 bytes at most) "
                                      "and are left out: " +
                                          first + ", ",
                                      0),
              0U)
        << rig.boxes[0].text;
    EXPECT_TRUE(rig.boxes[0].text.ends_with(" and 2 more")) << rig.boxes[0].text;
    EXPECT_TRUE(rig.frame().commandEnabled(BarCommand::Convert));
}

TEST(ConversionHandoff, AConverterThatShowsNoWindowIsReported) {
    // A program that ends at once never shows a converter window.
    WindowRig rig(withConverter(QStringLiteral("/bin/true")));
    rig.writePcFile("Voice/a.g726", "a");
    showPcFolder(rig, QStringLiteral("Voice"));
    pcList(rig)->selectRows({0});
    QTest::mouseClick(rig.frame().topView()->m_conv, Qt::LeftButton);
    ASSERT_EQ(rig.boxes.size(), 1u);
    EXPECT_EQ(rig.boxes[0].text, "Can't find Convertor Window");
    EXPECT_TRUE(rig.frame().topView()->m_conv->isEnabled());
}

TEST(ConversionHandoff, AConverterKilledMidBatchEndsTheWaitAndTheListIsRefilled) {
    WindowRig rig(withConverter(QString::fromStdString(testsupport::builtProgram("shell/SoundShift"))));
    rig.writePcFile("Voice/long.g726", testsupport::patterned(4000 * 600, 2));  // ten minutes
    showPcFolder(rig, QStringLiteral("Voice"));
    pcList(rig)->selectRows({0});
    bool secondRefused = false;
    ConverterDriver driver([&](ipc::MessageBus& bus, std::int64_t pid) {
        // A second Convert (the button is disabled; the menu's command) while this one waits
        // returns at once and starts nothing.
        secondRefused = !rig.frame().topView()->m_conv->isEnabled();
        rig.frame().OnG726();
        secondRefused = secondRefused && rig.boxes.empty();
        startBatch(bus, pid);
        QTimer::singleShot(200, [pid] { ::kill(static_cast<pid_t>(pid), SIGKILL); });
    });
    QTest::mouseClick(rig.frame().topView()->m_conv, Qt::LeftButton);
    EXPECT_TRUE(driver.acted());
    EXPECT_TRUE(secondRefused);
    EXPECT_FALSE(std::filesystem::exists(rig.pcPath("Voice/long.g726.mp3")));
    EXPECT_TRUE(listed(rig).contains(QStringLiteral("long.g726")));
    EXPECT_TRUE(rig.frame().topView()->m_conv->isEnabled());
}

TEST(ConversionHandoff, AConverterThatStopsAnsweringIsReportedAndTheListIsRefilled) {
    // A converter whose window answers the search but never the handoff's first message.
    testsupport::TempDir programs;
    const std::string converter = programs.file("stalling-converter");
    testsupport::writeFileText(converter, "#!/bin/sh\nexec '" + testsupport::builtProgram("tests/ipc/bus_test_peer") +
                                              "' --title '" + conversion::ConverterTitle +
                                              "' --log /dev/null --stall-ms " + std::to_string(StallMs) + "\n");
    std::filesystem::permissions(converter, std::filesystem::perms::owner_all);
    WindowRig rig(withConverter(QString::fromStdString(converter)));
    rig.writePcFile("Voice/a.g726", "a");
    rig.writePcFile("Voice/b.g726", "b");
    showPcFolder(rig, QStringLiteral("Voice"));
    pcList(rig)->selectRows({0, 1});
    QTest::mouseClick(rig.frame().topView()->m_conv, Qt::LeftButton);
    // The send's time-out ended the handoff, not the converter's end.
    ASSERT_EQ(rig.boxes.size(), 1u);
    EXPECT_EQ(rig.boxes[0].text, "The converter does not answer: no voice file was handed over");
    EXPECT_EQ(listed(rig), (QStringList{"a.g726", "b.g726"}));
    EXPECT_TRUE(rig.frame().topView()->m_conv->isEnabled());
}

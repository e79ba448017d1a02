// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion handoff on the real message bus. Alone, given only what it uses: the
// messages on the wire in their order, the completion of its own converter only, a
// converter that stops answering, one that cannot be started. In the window, with the
// real converter program: the voice files of the selection are handed over (the converter
// converts them when "Convert Now!" is pressed; here a WM_CNV_START does that), its
// completion ends the wait and the PC list shows the new MP3 files; also no voice file,
// paths too long, no converter window and a converter that dies mid-batch.

#include "PcViewsDriver.h"
#include "WindowRig.h"

#include "ipc/ConversionMessages.h"
#include "ipc/MessageBus.h"
#include "shell/ConversionHandoff.h"
#include "skins/CListCtrlImg.h"
#include "support/FileBytes.h"
#include "support/Patterned.h"
#include "support/ProgramRunner.h"
#include "support/TempDir.h"
#include "views/CPcListView.h"
#include "views/CTopView.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

using namespace windowtest;
using playerfiles::MessageIcon;

namespace {

constexpr int ShortSendTimeoutMs = 300;
constexpr int EndWaitMs = 30000;  // the longest a test waits for a handoff to end

void startBatch(std::int64_t pid) {
    ipc::MessageBus bus;
    ipc::BusMessage start;
    start.id = conversion::WM_CNV_START;
    bus.sendMessage(QString::fromUtf8(conversion::ConverterTitle), start, 5000, pid);
}

std::optional<std::int64_t> startDetached(const std::string& program, const QStringList& arguments = {}) {
    qint64 pid = 0;
    if (!QProcess::startDetached(QString::fromStdString(program), arguments, {}, &pid))
        return std::nullopt;
    return pid;
}

// The test's stand-in for the converter: a program on the bus under the converter's title
// that logs every message it handles ("handled <id> <lParam>"), or holds the first one
// past any time-out.
QStringList peerArguments(const std::string& log, int stallMs = 0) {
    QStringList arguments{QStringLiteral("--title"), QString::fromUtf8(conversion::ConverterTitle),
                          QStringLiteral("--log"), QString::fromStdString(log)};
    if (stallMs > 0)
        arguments << QStringLiteral("--stall-ms") << QString::number(stallMs);
    return arguments;
}

struct Box {
    std::string text;
    std::string caption;
    MessageIcon icon;
    QWidget* owner;
};

// A handoff made as the frame makes it, with boxes recorded and the converter the test's.
struct LoneHandoff {
    explicit LoneHandoff(std::function<std::optional<std::int64_t>()> starter) {
        ConversionHandoff::Services services;
        services.bus = &bus;
        services.showBox = [this](QWidget* owner, const std::string& text, const std::string& caption,
                                  MessageIcon icon) {
            boxes.push_back({text, caption, icon, owner});
        };
        services.startConverter = [this, starter = std::move(starter)] {
            startedPid = starter();
            return startedPid;
        };
        services.windowWaitMs = 5000;
        services.sendTimeoutMs = ShortSendTimeoutMs;
        services.appTitle = "PlayerDesk";
        handoff = std::make_unique<ConversionHandoff>(std::move(services));
    }
    ~LoneHandoff() {
        if (startedPid)
            ::kill(static_cast<pid_t>(*startedPid), SIGKILL);
    }
    // Waits until the handoff has said how it ended.
    bool waitForEnd() {
        return QTest::qWaitFor([this] { return !handoff->running(); }, EndWaitMs);
    }

    ipc::MessageBus bus;
    std::vector<Box> boxes;
    std::optional<std::int64_t> startedPid;
    std::unique_ptr<ConversionHandoff> handoff;
};

QStringList listed(WindowRig& rig) { return columnTexts(pcList(rig), 0); }

RigOptions withConverter(const QString& program) {
    RigOptions options;
    options.converterProgram = program;
    options.converterSendTimeoutMs = ShortSendTimeoutMs;
    return options;
}

bool waitForHandoffEnd(CMainFrame& frame) {
    return QTest::qWaitFor([&frame] { return !frame.conversionRunning(); }, EndWaitMs);
}

}  // namespace

TEST(ConversionHandoffAlone, TheCountThenEachVoicePathInOrderAndOnlyItsOwnConvertersCompletionEndsIt) {
    testsupport::TempDir dir;
    const std::string log = dir.file("peer.log");
    LoneHandoff lone(
        [&] { return startDetached(testsupport::builtProgram("tests/ipc/bus_test_peer"), peerArguments(log)); });
    QSignalSpy handedOver(lone.handoff.get(), &ConversionHandoff::handedOver);
    QSignalSpy finished(lone.handoff.get(), &ConversionHandoff::converterFinished);
    QWidget acting;

    ASSERT_TRUE(lone.handoff->start("/pc/Voice/", {"b.g726", "song.mp3", "A.G726"}, &acting));
    EXPECT_FALSE(lone.handoff->start("/pc/Voice/", {"c.g726"}, &acting)) << "one handoff at a time";
    ASSERT_TRUE(handedOver.wait(EndWaitMs));
    // The count of voice files, then one copy-data record per voice file in the order given.
    EXPECT_EQ(testsupport::readFileText(log), "handled 1025 2\nhandled 74 0\nhandled 74 0\n");
    EXPECT_TRUE(lone.handoff->running());

    lone.handoff->OnCompleted(*lone.startedPid + 1);  // another program's completion
    QTest::qWait(50);
    EXPECT_TRUE(lone.handoff->running());
    EXPECT_EQ(finished.count(), 0);
    lone.handoff->OnCompleted(*lone.startedPid);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(lone.handoff->running());
    EXPECT_TRUE(lone.boxes.empty());
}

TEST(ConversionHandoffAlone, AConverterThatEndsWhileWaitedForFinishesTheWait) {
    testsupport::TempDir dir;
    LoneHandoff lone([&] {
        return startDetached(testsupport::builtProgram("tests/ipc/bus_test_peer"), peerArguments(dir.file("peer.log")));
    });
    QSignalSpy finished(lone.handoff.get(), &ConversionHandoff::converterFinished);
    ASSERT_TRUE(lone.handoff->start("/pc/", {"a.g726"}, nullptr));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::filesystem::exists(dir.file("peer.log")) &&
                   testsupport::readFileText(dir.file("peer.log")).find("74") != std::string::npos;
        },
        EndWaitMs));
    ::kill(static_cast<pid_t>(*lone.startedPid), SIGKILL);
    ASSERT_TRUE(lone.waitForEnd());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(lone.boxes.empty());
}

// A converter that answers the search for its window but not the first message: the
// send's time-out (short here) ends the handoff with a box that says nothing was handed over.
TEST(ConversionHandoffAlone, AConverterThatStopsAnsweringFailsAfterTheSendTimeOut) {
    testsupport::TempDir dir;
    LoneHandoff lone([&] {
        return startDetached(testsupport::builtProgram("tests/ipc/bus_test_peer"),
                             peerArguments(dir.file("peer.log"), 5000));
    });
    QSignalSpy failed(lone.handoff.get(), &ConversionHandoff::failed);
    QWidget acting;
    ASSERT_TRUE(lone.handoff->start("/pc/", {"a.g726", "b.g726"}, &acting));
    ASSERT_TRUE(lone.waitForEnd());
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].value<ConversionHandoff::Failure>(), ConversionHandoff::Failure::NotAnswering);
    ASSERT_EQ(lone.boxes.size(), 1U);
    EXPECT_EQ(lone.boxes[0].text, "The converter does not answer: no voice file was handed over");
    EXPECT_EQ(lone.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(lone.boxes[0].owner, &acting);
}

TEST(ConversionHandoffAlone, NoVoiceFileAndAConverterThatCannotStartAreSaidWithoutAnIcon) {
    int starts = 0;
    LoneHandoff lone([&]() -> std::optional<std::int64_t> {
        ++starts;
        return std::nullopt;
    });
    QSignalSpy failed(lone.handoff.get(), &ConversionHandoff::failed);
    QWidget acting;

    EXPECT_FALSE(lone.handoff->start("/pc/", {"a.mp3", "G726", "a.g726.bak"}, &acting));
    EXPECT_EQ(starts, 0);
    ASSERT_EQ(lone.boxes.size(), 1U);
    EXPECT_EQ(lone.boxes[0].text, "Voice file(s) not found");
    EXPECT_EQ(lone.boxes[0].caption, "Warning");
    EXPECT_EQ(lone.boxes[0].icon, MessageIcon::None);
    EXPECT_EQ(lone.boxes[0].owner, &acting);

    ASSERT_TRUE(lone.handoff->start("/pc/", {"memo.G726"}, &acting));
    ASSERT_TRUE(lone.waitForEnd());
    EXPECT_EQ(starts, 1);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].value<ConversionHandoff::Failure>(), ConversionHandoff::Failure::NoConverterWindow);
    ASSERT_EQ(lone.boxes.size(), 2U);
    EXPECT_EQ(lone.boxes[1].text, "Can't find Convertor Window");
    EXPECT_EQ(lone.boxes[1].caption, "PlayerDesk");
    EXPECT_EQ(lone.boxes[1].icon, MessageIcon::None);
}

TEST(ConversionHandoff, AMixedSelectionHandsOverItsVoiceFilesAndTheListShowsTheirMp3s) {
    WindowRig rig(withConverter(QString::fromStdString(testsupport::builtProgram("shell/SoundShift"))));
    for (const char* name : {"Voice/MEMO01.G726", "Voice/memo02.g726", "Voice/song.mp3"})
        rig.writePcFile(name, testsupport::patterned(8000, 1));
    showPcFolder(rig, QStringLiteral("Voice"));
    pcList(rig)->selectRows({0, 1, 2});
    bool started = false;
    QObject::connect(&rig.frame().conversionHandoff(), &ConversionHandoff::handedOver, [&] {
        started = !rig.frame().topView()->m_conv->isEnabled();  // held off while the handoff runs
        QTimer::singleShot(0, [] {
            if (const auto pid = ipc::MessageBus().findWindow(QString::fromUtf8(conversion::ConverterTitle)))
                startBatch(*pid);
        });
    });

    QTest::mouseClick(rig.frame().topView()->m_conv, Qt::LeftButton);
    EXPECT_TRUE(rig.frame().conversionRunning());
    ASSERT_TRUE(waitForHandoffEnd(rig.frame()));

    EXPECT_TRUE(started);
    EXPECT_TRUE(rig.boxes.empty()) << (rig.boxes.empty() ? "" : rig.boxes[0].text);
    EXPECT_TRUE(std::filesystem::exists(rig.pcPath("Voice/MEMO01.G726.mp3")));
    EXPECT_TRUE(std::filesystem::exists(rig.pcPath("Voice/memo02.g726.mp3")));
    EXPECT_FALSE(std::filesystem::exists(rig.pcPath("Voice/song.mp3.mp3")));
    EXPECT_TRUE(listed(rig).contains(QStringLiteral("memo02.g726.mp3")));  // the list was refilled
    EXPECT_TRUE(rig.frame().topView()->m_conv->isEnabled());
    if (const auto pid = ipc::MessageBus().findWindow(QString::fromUtf8(conversion::ConverterTitle), 200))
        ::kill(static_cast<pid_t>(*pid), SIGTERM);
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
    EXPECT_FALSE(rig.frame().conversionRunning());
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
    ASSERT_TRUE(waitForHandoffEnd(rig.frame()));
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
    QObject::connect(&rig.frame().conversionHandoff(), &ConversionHandoff::handedOver, [&] {
        // A second Convert (the button is held off; the menu's command) while this one waits
        // returns at once and starts nothing.
        secondRefused = !rig.frame().topView()->m_conv->isEnabled();
        rig.frame().OnG726();
        secondRefused = secondRefused && rig.boxes.empty();
        QTimer::singleShot(0, [] {
            if (const auto pid = ipc::MessageBus().findWindow(QString::fromUtf8(conversion::ConverterTitle))) {
                startBatch(*pid);
                QTimer::singleShot(200, [pid] { ::kill(static_cast<pid_t>(*pid), SIGKILL); });
            }
        });
    });
    QTest::mouseClick(rig.frame().topView()->m_conv, Qt::LeftButton);
    ASSERT_TRUE(waitForHandoffEnd(rig.frame()));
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
                                              "' --log /dev/null --stall-ms 3000\n");
    std::filesystem::permissions(converter, std::filesystem::perms::owner_all);
    WindowRig rig(withConverter(QString::fromStdString(converter)));
    rig.writePcFile("Voice/a.g726", "a");
    rig.writePcFile("Voice/b.g726", "b");
    showPcFolder(rig, QStringLiteral("Voice"));
    pcList(rig)->selectRows({0, 1});
    QTest::mouseClick(rig.frame().topView()->m_conv, Qt::LeftButton);
    ASSERT_TRUE(waitForHandoffEnd(rig.frame()));
    // The send's time-out ended the handoff, not the converter's end.
    ASSERT_EQ(rig.boxes.size(), 1u);
    EXPECT_EQ(rig.boxes[0].text, "The converter does not answer: no voice file was handed over");
    EXPECT_EQ(listed(rig), (QStringList{"a.g726", "b.g726"}));
    EXPECT_TRUE(pcList(rig)->selectedRows().empty()) << "the list was refilled";
    EXPECT_TRUE(rig.frame().topView()->m_conv->isEnabled());
}

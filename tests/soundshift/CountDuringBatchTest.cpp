// SPDX-License-Identifier: GPL-3.0-or-later
// The count PlayerDesk announces (WM_CNV_COUNT) and the count pane: before a batch the pane
// reads "0 / count"; during one it keeps the number of the file being converted and takes
// the new count. Voice files are random G.726 code words, converted for real.

#include "ipc/ConversionMessages.h"
#include "soundshift/frmDialog.h"
#include "support/FileBytes.h"
#include "support/Patterned.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

using namespace soundshift;
using namespace conversion;

namespace {

// A converter window as PlayerDesk's messages reach it (through its window procedure).
class Converter {
public:
    Converter() {
        ConverterSeams seams;
        seams.messageBox = [this](const QString& text, const QString&, QMessageBox::Icon) { boxes.push_back(text); };
        seams.sendCompleted = [] {};
        form = std::make_unique<frmDialog>(std::make_unique<ConversionComponent>(), seams);
        form->show();
    }

    void announce(short count) {
        ipc::BusMessage message;
        message.id = WM_CNV_COUNT;
        message.lParam = count;
        form->WindowProc(message, {});
    }
    void hand(const std::string& path) {
        ipc::BusMessage message;
        message.id = WM_COPYDATA;
        ipc::CopyData data;
        data.tag = VoiceFileTag;
        data.bytes.assign(path.begin(), path.end());
        data.bytes.push_back(0);
        message.copyData = data;
        ASSERT_EQ(form->WindowProc(message, {}), 1);
    }
    std::string countPane() const { return form->statusPane2->text().toStdString(); }

    std::unique_ptr<frmDialog> form;
    std::vector<QString> boxes;
};

// `seconds` of random code words at 32 kbit/s.
std::string voiceFile(const testsupport::TempDir& dir, const std::string& name, double seconds, unsigned seed) {
    std::string path = dir.file(name);
    testsupport::writeFileText(path, testsupport::patterned(static_cast<std::size_t>(seconds * 4000), seed));
    return path;
}

}  // namespace

TEST(ConverterCount, BeforeABatchThePaneCountsNoFileYet) {
    Converter c;
    c.announce(2);
    EXPECT_EQ(c.countPane(), "0 / 2");
    c.announce(5);  // announced again before the batch: still no file
    EXPECT_EQ(c.countPane(), "0 / 5");
}

TEST(ConverterCount, ACountDuringTheBatchKeepsTheNumberOfTheFileBeingConverted) {
    testsupport::TempDir dir;
    Converter c;
    const std::string first = voiceFile(dir, "first.g726", 2.0, 1);
    const std::string second = voiceFile(dir, "second.g726", 2.0, 2);
    const std::string third = voiceFile(dir, "third.g726", 2.0, 3);
    c.announce(2);
    c.hand(first);
    c.hand(second);

    // Each progress step of a conversion handles events: the watcher looks at the pane then,
    // and during the first file PlayerDesk announces a larger batch and hands one more.
    std::vector<std::string> panes;
    std::string paneAfterCount;
    bool announced = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (panes.empty() || panes.back() != c.countPane())
            panes.push_back(c.countPane());
        if (!announced && c.form->batchRunning() && c.countPane() == "1 / 2") {
            announced = true;
            c.announce(3);
            paneAfterCount = c.countPane();
            c.hand(third);
            panes.push_back(paneAfterCount);
        }
    });
    watcher.start(0);
    c.form->Convert->click();

    ASSERT_TRUE(announced);
    EXPECT_EQ(paneAfterCount, "1 / 3");
    EXPECT_EQ(panes, (std::vector<std::string>{"1 / 2", "1 / 3", "2 / 3", "3 / 3"}));
    EXPECT_TRUE(c.boxes.empty());
    for (const std::string& f : {first, second, third})
        EXPECT_TRUE(std::filesystem::exists(f + ".mp3")) << f;
}

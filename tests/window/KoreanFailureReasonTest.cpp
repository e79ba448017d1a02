// SPDX-License-Identifier: GPL-3.0-or-later
// On a Korean system a failed download says which file and why below its box in Korean:
// an empty file, a name the player refuses, the cable pulled during the data and a file
// that changed while it was being sent. Only the file's own name is in Latin letters.

#include "PcViewsDriver.h"
#include "WindowRig.h"

#include "platform/LanguageId.h"
#include "playerfiles/ReasonTexts.h"
#include "shell/CWorkProcess.h"
#include "skins/CListCtrlImg.h"
#include "views/CTopView.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

using namespace windowtest;
using playerfiles::ReasonTexts;

namespace {

constexpr std::size_t Mebibyte = 1 << 20;

// The detail without the file's name holds no word in Latin letters (three or more).
bool saysOnlyKorean(std::string detail, const std::string& name) {
    if (const std::size_t at = detail.find(name); at != std::string::npos)
        detail.erase(at, name.size());
    static const std::regex latinWord("[A-Za-z]{3,}");
    return !std::regex_search(detail, latinWord);
}

std::vector<std::string> detailsOf(const WindowRig& rig) {
    std::vector<std::string> details;
    for (const ShownBox& box : rig.boxes)
        if (!box.detail.empty())
            details.push_back(box.detail);
    return details;
}

std::string joined(const std::vector<std::string>& texts) {
    std::string text;
    for (const std::string& t : texts)
        text += "\n  " + t;
    return text;
}

struct Case {
    const char* what;
    std::string name;
    std::string bytes;
    // Done at the message pumps of the download until it returns true; empty: nothing.
    std::function<bool(WindowRig&)> duringDownload;
    // What the file's box must say after its name.
    std::function<std::string(const ReasonTexts&)> reason;
};

}  // namespace

TEST(KoreanFailureReason, EveryFailedFileIsSaidInKoreanBelowItsBox) {
    const Case cases[] = {
        {"an empty file", "empty.mp3", std::string(), {}, [](const ReasonTexts& r) { return std::string(r.isEmpty); }},
        {"a name the player refuses",
         "bad:name?.mp3",
         std::string(3000, 'b'),
         {},
         [](const ReasonTexts& r) { return playerfiles::fillIn(r.refusedNameCharacters, {": ?"}); }},
        {"the cable pulled during the data", "song.mp3", std::string(200000, 's'),
         [](WindowRig& rig) {
             // The progress dialog counts the file once its data phase begins.
             CWorkProcess* dialog = rig.frame().progressDialog();
             if (!dialog || !dialog->counterText()->text().startsWith(QStringLiteral(" 1 /")))
                 return false;
             rig.player().pullCable();
             return true;
         },
         [](const ReasonTexts& r) { return std::string(r.linkFailedDuringData) + ": " + std::string(r.playerGone); }},
        // Once its command was taken (announcing 3 MiB) the file loses its tail: the data
        // phase, reading it as it sends it, finds it shorter than announced.
        {"a file that changes while it is being sent", "grows.mp3", std::string(3 * Mebibyte, 'g'),
         [](WindowRig& rig) {
             if (!rig.player().logContains(", cluster exponent"))
                 return false;
             std::filesystem::resize_file(rig.pcPath("Korean/grows.mp3"), Mebibyte + Mebibyte / 2);
             return true;
         },
         [](const ReasonTexts& r) { return std::string(r.changedWhileSent); }},
    };
    const ReasonTexts& korean = playerfiles::reasonTexts(platform::KoreanLanguageId);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowRig rig({.languageId = platform::KoreanLanguageId});
        rig.writePcFile("Korean/" + c.name, c.bytes);
        showPcFolder(rig, "Korean");
        CListCtrlImg* list = pcList(rig);
        ASSERT_EQ(list->GetItemCount(), 1);
        clickRow(list, 0);
        rig.boxes.clear();

        bool acted = !c.duringDownload;
        QTimer during;
        QObject::connect(&during, &QTimer::timeout, [&] {
            if (!acted)
                acted = c.duringDownload(rig);
        });
        during.start(0);
        QTest::mouseClick(rig.frame().topView()->m_download, Qt::LeftButton);
        during.stop();
        ASSERT_TRUE(acted);

        const std::vector<std::string> details = detailsOf(rig);
        const std::string expected = c.name + ": " + c.reason(korean);
        EXPECT_NE(std::find(details.begin(), details.end(), expected), details.end())
            << "expected: " << expected << "\nshown:" << joined(details);
        for (const std::string& detail : details)
            EXPECT_TRUE(saysOnlyKorean(detail, c.name)) << detail;
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// SoundShift started in a Korean session (this program's main() sets LANG=ko_KR.UTF-8, with
// LC_ALL and LC_MESSAGES unset, before anything reads the locale): it takes the system's
// language as it starts and reads its Korean catalogue. The screen reader names of its own
// are Korean; what the window shows reads as it always has.

#include "platform/LanguageId.h"
#include "soundshift/ConverterLanguage.h"
#include "soundshift/frmDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace soundshift;

namespace {

std::unique_ptr<frmDialog> converterWindow() {
    ConverterSeams seams;
    seams.messageBox = [](const QString&, const QString&, QMessageBox::Icon) {};
    seams.sendCompleted = [] {};
    return std::make_unique<frmDialog>(std::make_unique<ConversionComponent>(), seams);
}

}  // namespace

TEST(ConverterInKorean, StartedInAKoreanSessionItReadsItsKoreanCatalogue) {
    ASSERT_EQ(platform::systemLanguageId(), platform::KoreanLanguageId) << "the session main() made is not Korean";
    ASSERT_TRUE(followSystemLanguage());
    EXPECT_EQ(QCoreApplication::translate("soundshift::frmDialog", "Voice files"), QString::fromUtf8("음성 파일"));

    const std::unique_ptr<frmDialog> form = converterWindow();
    EXPECT_EQ(form->lstFilename->accessibleName(), QString::fromUtf8("음성 파일"));
    EXPECT_EQ(form->PrgBar->accessibleName(), QString::fromUtf8("진행률"));
    EXPECT_EQ(form->lblname->accessibleName(), QString::fromUtf8("변환 중인 파일 없음"));
    EXPECT_EQ(form->mp3Text->accessibleName(), QString::fromUtf8("MP3 형식"));

    // On the screen, English as before.
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(conversion::ConverterTitle));
    EXPECT_EQ(form->Convert->text(), QStringLiteral("Convert Now!"));
    EXPECT_EQ(form->cmdCancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(form->advanced->text(), QStringLiteral("Advanced"));
    ipc::BusMessage count;
    count.id = conversion::WM_CNV_COUNT;
    count.lParam = 4;
    form->WindowProc(count, {});
    EXPECT_EQ(form->statusPane2->text(), QStringLiteral("0 / 4"));
}

TEST(ConverterInKorean, ALanguageWithoutACatalogueTakesTheKoreanOneAway) {
    ASSERT_TRUE(followLanguageInTexts(platform::KoreanLanguageId));
    EXPECT_EQ(converterWindow()->PrgBar->accessibleName(), QString::fromUtf8("진행률"));
    ASSERT_TRUE(followLanguageInTexts(platform::EnglishLanguageId));
    EXPECT_EQ(converterWindow()->PrgBar->accessibleName(), QStringLiteral("Progress"));
}

int main(int argc, char** argv) {
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", "ko_KR.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

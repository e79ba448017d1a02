// SPDX-License-Identifier: GPL-3.0-or-later
// F1 and the program's start: the help page of the system language, once per press; the
// automation switches.

#include "WindowRig.h"

#include "shell/DAvaredevAze.h"
#include "shell/HelpWindow.h"

#include <QCoreApplication>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace windowtest;

TEST(Help, F1OpensThePageOfTheSystemLanguageOncePerPress) {
    struct Case {
        int languageId;
        const char* page;
    } cases[] = {{1033, "zk71e_eng.htm"}, {2052, "zk71e_eng.htm"}, {1042, "zk71e.htm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageId);
        WindowRig rig({.languageId = c.languageId});
        QTest::keyPress(&rig.frame(), Qt::Key_F1);
        QTest::keyRelease(&rig.frame(), Qt::Key_F1);
        QTest::keyClick(&rig.frame(), Qt::Key_P);  // the key code of F1 is the character 'p'
        ASSERT_EQ(rig.openedUrls.size(), 1u);
        const QUrl url = rig.openedUrls[0];
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(url.toLocalFile(), QCoreApplication::applicationDirPath() + '/' + c.page);
        // A held key's repeats open nothing more.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(&rig.frame(), &repeat);
        EXPECT_EQ(rig.openedUrls.size(), 1u);
    }
}

TEST(Help, WithoutABrowserF1ShowsTheProgramsOwnHelpWindowOnThePage) {
    WindowRig rig({.browserOpens = false});
    EXPECT_EQ(rig.frame().findChild<HelpWindow*>(), nullptr);
    QTest::keyClick(&rig.frame(), Qt::Key_F1);
    ASSERT_EQ(rig.openedUrls.size(), 1u);  // the desktop was asked first
    auto* help = rig.frame().findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->browser()->source(), rig.openedUrls[0]);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("PlayerDesk Help"));
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("DownLoad")));
    // A link within the page is followed there.
    help->browser()->setSource(QUrl(QStringLiteral("#format")));
    EXPECT_EQ(help->browser()->source().fragment(), QStringLiteral("format"));

    // It opens over the middle of the program's window, as far as the screen allows (the
    // rig's window is wider than its screen), not at the screen's corner.
    const QRect frame = rig.frame().frameGeometry();
    const QRect screen = rig.frame().screen()->availableGeometry();
    EXPECT_NE(help->frameGeometry().topLeft(), screen.topLeft());
    EXPECT_LE(std::abs(help->frameGeometry().center().y() - frame.center().y()), 1);
    EXPECT_TRUE(screen.contains(help->frameGeometry()));

    // Another press brings the same window forward, where it was left.
    help->hide();
    help->move(help->pos() + QPoint(40, 30));
    const QPoint left = help->pos();
    QTest::keyClick(&rig.frame(), Qt::Key_F1);
    EXPECT_EQ(rig.frame().findChildren<HelpWindow*>().size(), 1);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->pos(), left);
}

TEST(Start, AutomationSwitchesStartWithoutAWindow) {
    const struct {
        QStringList arguments;
        bool automation;
    } cases[] = {
        {{"PlayerDesk"}, false},
        {{"PlayerDesk", "-Embedding"}, true},
        {{"PlayerDesk", "/Automation"}, true},
        {{"PlayerDesk", "-automation"}, true},
        {{"PlayerDesk", "Embeddings"}, false},
        {{"PlayerDesk", "--help"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DAvaredevAze::automationSwitch(c.arguments), c.automation) << c.arguments.join(' ').toStdString();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// F1's browser: the desktop's handler of web addresses, named by xdg-mime, run from its
// desktop entry without a shell; the page's address reaches it as one word; a browser that
// ends in failure, cannot be started, or is not there at all is said to have failed (and
// the window shows its own help), one that keeps running or hands the page on is not.
// Real processes: scripts in place of xdg-mime and of browsers, desktop entries of the test.

#include "desktop/BrowserLauncher.h"
#include "desktop/DesktopEntry.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <QTest>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

using desktop::desktopEntryCommand;
using desktop::splitExec;

namespace {

constexpr int GraceMs = 600;

// A folder of the test's own with bin/ (first on PATH) and share/applications/ (the only
// data folder), put in place for the test's time.
class FakeDesktop {
public:
    FakeDesktop() {
        std::filesystem::create_directories(dir_.file("bin"));
        std::filesystem::create_directories(dir_.file("share/applications"));
        savedPath_ = qgetenv("PATH");
        savedDataDirs_ = qgetenv("XDG_DATA_DIRS");
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("PATH", QByteArray::fromStdString(dir_.file("bin")) + ':' + savedPath_);
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(dir_.file("share")));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir_.file("home-share")));
    }
    ~FakeDesktop() {
        qputenv("PATH", savedPath_);
        restore("XDG_DATA_DIRS", savedDataDirs_);
        restore("XDG_DATA_HOME", savedDataHome_);
    }
    std::string path(const std::string& relative) const { return dir_.file(relative); }
    void script(const std::string& name, const std::string& body) const {
        testsupport::writeFileText(path("bin/" + name), "#!/bin/sh\n" + body + "\n");
        ::chmod(path("bin/" + name).c_str(), 0755);
    }
    void entry(const std::string& id, const std::string& keys) const {
        testsupport::writeFileText(path("share/applications/" + id), "[Desktop Entry]\nType=Application\n" + keys);
    }
    // xdg-mime names `id` as the browser (nothing at all with an empty id).
    void browserIs(const std::string& id) const { script("xdg-mime", id.empty() ? "exit 0" : "echo " + id); }

private:
    static void restore(const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    testsupport::TempDir dir_;
    QByteArray savedPath_, savedDataDirs_, savedDataHome_;
};

}  // namespace

TEST(DesktopEntry, ExecIsSplitAsTheFormatQuotesIt) {
    const struct {
        const char* exec;
        std::optional<QStringList> words;
    } cases[] = {
        {"firefox %u", QStringList{"firefox", "%u"}},
        {R"("/opt/My Browser/run"  --new-window %U)", QStringList{"/opt/My Browser/run", "--new-window", "%U"}},
        {R"(sh -c "echo \"a b\" \$HOME \\ \`x\`")", QStringList{"sh", "-c", R"(echo "a b" $HOME \ `x`)"}},
        {R"(browser "unclosed)", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitExec(QString::fromLatin1(c.exec)), c.words) << c.exec;
}

TEST(DesktopEntry, TheCommandTakesTheAddressAsOneWord) {
    FakeDesktop fake;
    const QUrl page = QUrl::fromLocalFile(QStringLiteral("/usr/share/play er/help page.htm"));
    const struct {
        const char* keys;
        std::optional<QStringList> command;
    } cases[] = {
        {"Exec=browser %u\n", QStringList{"browser", "file:///usr/share/play%20er/help%20page.htm"}},
        {"Exec=browser %f\n", QStringList{"browser", "/usr/share/play er/help page.htm"}},
        {"Exec=browser --url=%u %i\nIcon=web\n",
         QStringList{"browser", "--url=file:///usr/share/play%20er/help%20page.htm"}},
        {"Exec=browser --new-tab\n",
         QStringList{"browser", "--new-tab", "file:///usr/share/play%20er/help%20page.htm"}},
        {"Exec=browser %u\nHidden=true\n", std::nullopt},
        {"Name=No command\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        fake.entry("case.desktop", c.keys);
        const QString file = desktop::desktopEntryFile(QStringLiteral("case.desktop"));
        ASSERT_FALSE(file.isEmpty());
        EXPECT_EQ(desktopEntryCommand(file, page), c.command);
    }
    // "vendor-browser.desktop" may lie in a folder of the vendor's.
    std::filesystem::create_directories(fake.path("share/applications/vendor"));
    testsupport::writeFileText(fake.path("share/applications/vendor/browser.desktop"), "[Desktop Entry]\n");
    EXPECT_EQ(desktop::desktopEntryFile(QStringLiteral("vendor-browser.desktop")).toStdString(),
              fake.path("share/applications/vendor/browser.desktop"));
    EXPECT_TRUE(desktop::desktopEntryFile(QStringLiteral("../evil.desktop")).isEmpty());
}

TEST(BrowserLauncher, OnlyABrowserThatTakesThePageCountsAsHavingOpenedIt) {
    FakeDesktop fake;
    // A browser that keeps running, one that hands the page to its window and ends well,
    // one that fails, one that is not there, and no browser named at all.
    fake.script("keeps-running",
                "echo \"$1\" > \"$(dirname \"$0\")/opened\"; echo $$ > \"$(dirname \"$0\")/running\"; exec sleep 30");
    fake.script("hands-on", "echo \"$1\" > \"$(dirname \"$0\")/opened\"; exit 0");
    fake.script("fails", "exit 3");
    fake.entry("keeps.desktop", "Exec=keeps-running %u\n");
    fake.entry("hands.desktop", "Exec=hands-on %u\n");
    fake.entry("fails.desktop", "Exec=fails %u\n");
    fake.entry("missing.desktop", "Exec=no-such-browser %u\n");
    const struct {
        const char* browser;
        bool opens;
    } cases[] = {
        {"keeps.desktop", true},
        {"hands.desktop", true},
        {"fails.desktop", false},
        {"missing.desktop", false},
        {"", false},
        {"unknown.desktop", false},
    };
    const QUrl page = QUrl::fromLocalFile(QString::fromStdString(fake.path("help page.htm")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.browser);
        fake.browserIs(c.browser);
        std::filesystem::remove(fake.path("bin/opened"));
        desktop::BrowserLauncher launcher(nullptr, GraceMs);
        bool failed = false;
        launcher.open(page, [&failed] { failed = true; });
        QTest::qWait(GraceMs * 2);
        EXPECT_EQ(failed, !c.opens);
        if (c.opens) {
            EXPECT_EQ(testsupport::readFileText(fake.path("bin/opened")),
                      page.toString(QUrl::FullyEncoded).toStdString() + "\n");
        }
    }
    // The browser that keeps running outlives its launcher, as a browser does: ended here.
    const std::string running = testsupport::readFileText(fake.path("bin/running"));
    ASSERT_FALSE(running.empty());
    EXPECT_EQ(::kill(std::stoi(running), SIGTERM), 0) << "still running after its launcher went";
}

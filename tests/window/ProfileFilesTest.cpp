// SPDX-License-Identifier: GPL-3.0-or-later
// The settings files are looked at before they are read: a fifo, a device or a link to
// anything but a regular file of the user's in their place would hold the start or send the
// settings elsewhere; the program then keeps its settings in memory for the run. A link to
// a settings file of the user's own (kept with their other settings) is followed.

#include "desktop/Profile.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <QSettings>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const QString Title = QStringLiteral("Settings Test");

struct SettingsFolder {
    testsupport::TempDir dir;
    std::string organisation = dir.file(Profile::Organisation);
    std::string file = organisation + "/Settings Test.conf";
    SettingsFolder() {
        Profile::useSettingsFolder(QString::fromStdString(dir.path()));
        fs::create_directories(organisation);
    }
};

}  // namespace

TEST(ProfileFiles, TheFileLookedAtIsTheOneTheSettingsAreSavedIn) {
    SettingsFolder folder;
    EXPECT_EQ(Profile::settingsFile(Title).toStdString(), folder.file);
    EXPECT_EQ(QSettings(QString::fromLatin1(Profile::Organisation), Title).fileName().toStdString(), folder.file);
    {
        Profile profile(Title);
        EXPECT_TRUE(profile.saved());
        profile.WriteProfileInt("PATH", "DEPTH", 7);
        profile.sync();
    }
    EXPECT_TRUE(fs::is_regular_file(folder.file));
    EXPECT_EQ(Profile(Title).GetProfileInt("PATH", "DEPTH"), 7);
}

TEST(ProfileFiles, WhatIsNoSettingsFileIsNeitherReadNorWritten) {
    struct Case {
        const char* name;
        std::function<std::string(const SettingsFolder&)> plant;  // gives the planted path
    };
    const std::vector<Case> cases = {
        {"a fifo as the settings file",
         [](const SettingsFolder& f) {
             ::mkfifo(f.file.c_str(), 0600);
             return f.file;
         }},
        {"a fifo as its lock file",
         [](const SettingsFolder& f) {
             ::mkfifo((f.file + ".lock").c_str(), 0600);
             return f.file + ".lock";
         }},
        {"a link to a device",
         [](const SettingsFolder& f) {
             fs::create_symlink("/dev/zero", f.file);
             return f.file;
         }},
        {"a folder",
         [](const SettingsFolder& f) {
             fs::create_directories(f.file);
             return f.file;
         }},
        {"a fifo as the organisation's file",
         [](const SettingsFolder& f) {
             std::string shared = f.organisation + ".conf";
             ::mkfifo(shared.c_str(), 0600);
             return shared;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFolder folder;
        const std::string planted = c.plant(folder);
        const fs::file_type before = fs::symlink_status(planted).type();
        Profile profile(Title);  // returns: nothing waits on the fifo
        EXPECT_FALSE(profile.saved());
        profile.WriteProfileString("PATH", "DIRECTORY", "/music/");
        EXPECT_EQ(profile.GetProfileString("PATH", "DIRECTORY"), QStringLiteral("/music/"));
        profile.sync();
        EXPECT_EQ(fs::symlink_status(planted).type(), before);
    }
}

TEST(ProfileFiles, ALinkToASettingsFileOfTheUsersIsFollowed) {
    SettingsFolder folder;
    testsupport::TempDir dotfiles;
    testsupport::writeFileText(dotfiles.file("desk.conf"), "[PATH]\nDIRECTORY=/kept/\n");
    fs::create_symlink(dotfiles.file("desk.conf"), folder.file);
    {
        Profile profile(Title);
        EXPECT_TRUE(profile.saved());
        EXPECT_EQ(profile.GetProfileString("PATH", "DIRECTORY"), QStringLiteral("/kept/"));
        profile.WriteProfileString("PATH", "DIRECTORY", "/changed/");
        profile.sync();
    }
    EXPECT_TRUE(fs::is_symlink(folder.file));
    EXPECT_NE(testsupport::readFileText(dotfiles.file("desk.conf")).find("DIRECTORY=/changed/"), std::string::npos);
}

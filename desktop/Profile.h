// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's per-user settings: the profile of the application, organisation "Local
// AppWizard-Generated Applications" and application the program's title, one group per
// section ("SIZEPCTREE", "SIZEPCLIST", "SIZEMPTREE", "PATH", "SKIN"). Absent integers read
// as 0 and absent texts as empty.
//
// The settings files are looked at before they are read: one that is not a regular file (a
// fifo would hold the start until something writes to it, a device would be read without
// end) or a link to anything but a regular file of this user's is neither read nor written;
// the settings then live in memory for this run, and stderr says why.

#include <QSettings>
#include <QString>
#include <QVariantMap>
#include <optional>

class Profile {
public:
    explicit Profile(const QString& applicationTitle);

    int GetProfileInt(const QString& section, const QString& key, int defaultValue = 0) const;
    void WriteProfileInt(const QString& section, const QString& key, int value);
    QString GetProfileString(const QString& section, const QString& key) const;
    void WriteProfileString(const QString& section, const QString& key, const QString& value);
    void sync();

    // The folder of the user's settings files: the desktop's configuration folder, unless
    // another was given (tests keep theirs apart).
    static void useSettingsFolder(const QString& folder);
    // The file the settings are kept in (whether or not it is used).
    static QString settingsFile(const QString& applicationTitle);
    // False when the settings files were refused and live in memory only.
    bool saved() const { return settings_.has_value(); }

    static constexpr const char* Organisation = "Local AppWizard-Generated Applications";

private:
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);

    mutable std::optional<QSettings> settings_;
    QVariantMap unsaved_;  // the settings of this run when the files were refused
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's per-user settings: the profile of the application, organisation "Local
// AppWizard-Generated Applications" and application the program's title, one group per
// section ("SIZEPCTREE", "SIZEPCLIST", "SIZEMPTREE", "PATH", "SKIN"). Absent integers read
// as 0 and absent texts as empty.

#include <QSettings>
#include <QString>

class Profile {
public:
    explicit Profile(const QString& applicationTitle);

    int GetProfileInt(const QString& section, const QString& key, int defaultValue = 0) const;
    void WriteProfileInt(const QString& section, const QString& key, int value);
    QString GetProfileString(const QString& section, const QString& key) const;
    void WriteProfileString(const QString& section, const QString& key, const QString& value);
    void sync() { settings_.sync(); }

    static constexpr const char* Organisation = "Local AppWizard-Generated Applications";

private:
    mutable QSettings settings_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Profile.h"

// Organisation and title together select the stored settings, so changing either makes the program
// start with an empty profile.
Profile::Profile(const QString& applicationTitle) : settings_(QString::fromLatin1(Organisation), applicationTitle) {}

int Profile::GetProfileInt(const QString& section, const QString& key, int defaultValue) const {
    bool ok = false;
    // Written as integers, read back by a new process as text.
    const int value = settings_.value(section + '/' + key).toInt(&ok);
    // `ok` is false for an absent key and for text that is not a number, so a stored 0 is returned
    // as 0 and not replaced by the default.
    return ok ? value : defaultValue;
}

void Profile::WriteProfileInt(const QString& section, const QString& key, int value) {
    // The slash makes the section a QSettings group. The value may stay in memory until QSettings
    // writes it out or sync() is called.
    settings_.setValue(section + '/' + key, value);
}

QString Profile::GetProfileString(const QString& section, const QString& key) const {
    return settings_.value(section + '/' + key).toString();
}

void Profile::WriteProfileString(const QString& section, const QString& key, const QString& value) {
    settings_.setValue(section + '/' + key, value);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/Profile.h"

#include <QFile>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString& givenSettingsFolder() {
    static QString folder;
    return folder;
}

QString userConfigFolder() {
    return givenSettingsFolder().isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                           : givenSettingsFolder();
}

// Why the settings file at `path` (followed through a link), or the entry at `path` itself
// with `noLinks`, may not be used; empty when it may (a regular file, or nothing yet).
QString refusalOf(const QString& path, bool noLinks) {
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0)
        return {};  // not there yet: made as a regular file when saved
    if (S_ISLNK(entry.st_mode)) {
        if (noLinks)
            return path + QStringLiteral(" is a link");
        // A settings file kept elsewhere by the user (a link from a folder of their own
        // settings) is followed when it leads to a regular file of theirs.
        struct stat target {};
        if (::stat(name.constData(), &target) != 0)
            return {};
        if (!S_ISREG(target.st_mode) || target.st_uid != ::geteuid())
            return path + QStringLiteral(" is a link to something other than a file of this user's");
        return {};
    }
    if (!S_ISREG(entry.st_mode))
        return path + QStringLiteral(" is not a regular file");
    return {};
}

}  // namespace

void Profile::useSettingsFolder(const QString& folder) {
    givenSettingsFolder() = folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

QString Profile::settingsFile(const QString& applicationTitle) {
    return userConfigFolder() + '/' + QString::fromLatin1(Organisation) + '/' + applicationTitle +
           QStringLiteral(".conf");
}

Profile::Profile(const QString& applicationTitle) {
    // The files QSettings reads (the program's and the organisation's) and the lock file it
    // reads when one is there, looked at before QSettings opens any of them.
    const QString file = settingsFile(applicationTitle);
    QString refusal = refusalOf(file, false);
    if (refusal.isEmpty())
        refusal = refusalOf(file + QStringLiteral(".lock"), true);
    if (refusal.isEmpty())
        refusal =
            refusalOf(userConfigFolder() + '/' + QString::fromLatin1(Organisation) + QStringLiteral(".conf"), false);
    if (!refusal.isEmpty()) {
        qWarning("PlayerDesk: %s: the settings are neither read nor saved this time", qUtf8Printable(refusal));
        return;
    }
    settings_.emplace(QString::fromLatin1(Organisation), applicationTitle);
}

QVariant Profile::value(const QString& key) const { return settings_ ? settings_->value(key) : unsaved_.value(key); }

void Profile::setValue(const QString& key, const QVariant& value) {
    if (settings_)
        settings_->setValue(key, value);
    else
        unsaved_.insert(key, value);
}

void Profile::sync() {
    if (settings_)
        settings_->sync();
}

int Profile::GetProfileInt(const QString& section, const QString& key, int defaultValue) const {
    bool ok = false;
    // Written as integers, read back by a new process as text.
    const int read = value(section + '/' + key).toInt(&ok);
    return ok ? read : defaultValue;
}

void Profile::WriteProfileInt(const QString& section, const QString& key, int value) {
    setValue(section + '/' + key, value);
}

QString Profile::GetProfileString(const QString& section, const QString& key) const {
    return value(section + '/' + key).toString();
}

void Profile::WriteProfileString(const QString& section, const QString& key, const QString& value) {
    setValue(section + '/' + key, value);
}

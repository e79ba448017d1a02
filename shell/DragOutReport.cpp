// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DragOutReport.h"

#include <QFileInfo>
#include <utility>

DragOutReport::DragOutReport(const QString& folder, const QStringList& names, QObject* parent)
    : QObject(parent),
      folder_(folder),
      waiting_(names.begin(), names.end()),
      watch_(desktop::FolderWatch::Follows::EntriesAndReads) {
    connect(&watch_, &desktop::FolderWatch::changed, this,
            [this](const QString&, bool entries, const QStringList& files) { folderChanged(entries, files); });
    watch_.watch(folder_);
    giveUp_.setSingleShot(true);
}

// Words and callback are stored before the folder is looked at, because that look may already
// finish the report.
void DragOutReport::decide(bool refused, QString done, const QString& left, std::function<void(const QString&)> say,
                           int waitMs) {
    done_ = std::move(done);
    say_ = std::move(say);
    // Moved away before the watch's next turn: looked at once now.
    folderChanged(true, {});
    if (refused && !taken()) {
        finish(left);
        return;
    }
    // If the look above has finished the report, this second call does nothing. It matters for an
    // empty name list too, which counts as taken.
    if (taken()) {
        finish(done_);
        return;
    }
    // `left` is captured by value: the timer fires after this call has returned.
    connect(&giveUp_, &QTimer::timeout, this, [this, left] { finish(left); });
    giveUp_.start(waitMs);
}

void DragOutReport::folderChanged(bool entries, const QStringList& files) {
    for (const QString& file : files)
        waiting_.remove(file);
    // A name is dropped once its file no longer exists; folder_ must end with '/' for the joined
    // path to be right.
    if (entries)
        for (auto it = waiting_.begin(); it != waiting_.end();)
            it = QFileInfo::exists(folder_ + *it) ? std::next(it) : waiting_.erase(it);
    // Before decide() sets say_, changes only shrink the waiting set.
    if (taken() && say_)
        finish(done_);
}

// The flag lets one outcome through, as the object lives on until deleteLater takes effect.
void DragOutReport::finish(const QString& words) {
    if (std::exchange(finished_, true))
        return;
    giveUp_.stop();
    watch_.unwatchAll();
    say_(words);
    deleteLater();
}

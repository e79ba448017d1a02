// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a drag of player rows to the file manager went, said in the status bar, not in a box:
// while the file manager settles the drop it may show a menu of its own ("Copy here",
// "Move here"), which a window of ours taking the focus would close. "Done" is said only
// once the file manager has taken the staged files (read them through or moved them away);
// files it leaves are said to be left, with where.

#include "desktop/FolderWatch.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class DragOutReport : public QObject {
    Q_OBJECT
public:
    // Follows the staging folder `folder` (ending with '/') and its files `names` from now
    // on, before the file manager has their addresses: it may take them at once.
    DragOutReport(const QString& folder, const QStringList& names, QObject* parent);

    // The drag is over: `say` says `done` once every file was taken, or `left` when the drop
    // was `refused` or when `waitMs` pass first. The report goes once it has said one.
    void decide(bool refused, QString done, const QString& left, std::function<void(const QString&)> say, int waitMs);

private:
    void folderChanged(bool entries, const QStringList& files);
    void finish(const QString& words);
    bool taken() const { return waiting_.isEmpty(); }

    QString folder_;
    QSet<QString> waiting_;  // the staged files not yet read through or moved away
    QString done_;
    std::function<void(const QString&)> say_;
    desktop::FolderWatch watch_;
    QTimer giveUp_;
    bool finished_ = false;
};

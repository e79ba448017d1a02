// SPDX-License-Identifier: GPL-3.0-or-later
// Player rows dragged out of the window onto the desktop's file manager: past the window's
// edge the row drag becomes the desktop's drag, offering the rows as local files. Only when
// the file manager takes the drop are the files uploaded, through the same UpLoad command as
// the button, into a staging folder of their own; the file manager copies or moves them from
// there. Nothing that takes the focus appears while the drop is being settled (the file
// manager may still show its own menu): the progress shows in the status bar, and the boxes
// come once the desktop's drag is over; files asked for and then not taken are said to be
// left, with where. Nothing is ever deleted from the player by a drag, whatever the file
// manager asks for.

#include "shell/CMainFrame.h"

#include "desktop/LazyUriMimeData.h"
#include "desktop/StagingFolders.h"
#include "shell/DesktopTexts.h"
#include "shell/DragOutReport.h"
#include "shell/FrameStatusBar.h"
#include "skins/CListCtrlImg.h"
#include "views/CMp3ListView.h"
#include "views/RowDrag.h"

#include <QDir>
#include <QDrag>
#include <QTimer>

void CMainFrame::dragPlayerRowsOut() {
    if (busy() || !commandEnabled(BarCommand::UpLoad))
        return;
    // Files staged for an earlier drag have been taken or never will be: what a report of
    // it still waits for is gone with them.
    qDeleteAll(findChildren<DragOutReport*>(QString(), Qt::FindDirectChildrenOnly));
    staging_->removeAll();
    auto* drag = new QDrag(mp3List_->list());
    drag->setMimeData(new LazyUriMimeData([this] { return stageSelectedPlayerFiles(); }));
    QPoint origin;
    const QPixmap picture = buildDragImage(*mp3List_->list(), origin);
    if (!picture.isNull())
        drag->setPixmap(picture);
    // While the desktop's drag runs, what the staging has to say waits: a box would take
    // the focus the file manager needs for its own menu ("Copy here", "Move here").
    dragOut_ = DragOut{};
    // A move takes the staged copies away (nothing is left behind); the player keeps its
    // files either way.
    const Qt::DropAction taken = seams_.runDesktopDrag ? seams_.runDesktopDrag(*drag) : Qt::IgnoreAction;
    const DragOut outcome = std::move(*dragOut_);
    dragOut_.reset();
    sayHowTheDragOutWent(outcome, taken);
    // The desktop's drag deletes itself once the drop is over.
}

void CMainFrame::sayHowTheDragOutWent(const DragOut& outcome, Qt::DropAction taken) {
    if (!outcome.staged)
        return;  // the drop never asked for the files: nothing was copied
    // What the UpLoad said, in the status bar: a box now could close the file manager's
    // own menu, which may still be open (on Wayland the drag ends before the menu).
    QString said;
    bool completed = true;
    for (const MessageBoxRequest& box : outcome.boxes) {
        QString words = QString::fromStdString(box.text).trimmed();
        if (!box.detail.empty())
            words += QStringLiteral(": ") + QString::fromStdString(box.detail);
        said += (said.isEmpty() ? QString() : QStringLiteral("; ")) + words;
        completed = completed && box.icon == playerfiles::MessageIcon::Information;
    }
    if (!completed || !outcome.report) {
        if (outcome.report)
            outcome.report->deleteLater();
        sayNotice(said, !completed);
        return;
    }
    // "Done" once the file manager has read the copies through or moved them away; refused
    // at the drop, or not taken in time: left, with where.
    const QString left = draggedFilesLeftText(outcome.folder);
    outcome.report->decide(
        taken == Qt::IgnoreAction, said, left, [this, said](const QString& words) { sayNotice(words, words != said); },
        seams_.dragOutTakeWaitMs);
}

QList<QUrl> CMainFrame::stageSelectedPlayerFiles() {
    if (busy() || !commandEnabled(BarCommand::UpLoad) || playerListSelection().empty())
        return {};
    QString error;
    const QString folder = staging_->makeFolder(&error);
    if (folder.isEmpty()) {
        qWarning("PlayerDesk: cannot stage the dragged files: %s", qPrintable(error));
        return {};
    }
    // The UpLoad runs while the file manager waits for the files: its progress shows in
    // the status bar, and its boxes come once the drag is over.
    heldBoxes_.emplace();
    runOnDroppedFiles({folder.toStdString(), {}}, [this] { uploadLocked(); });
    std::vector<MessageBoxRequest> boxes = std::move(*heldBoxes_);
    heldBoxes_.reset();
    // What the folder holds is whole: the upload links a file in only when all of it came.
    QList<QUrl> urls;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        urls << QUrl::fromLocalFile(file.absoluteFilePath());
    // Followed from now on: the file manager may take the files as soon as it has them.
    QPointer<DragOutReport> report;
    if (!urls.isEmpty()) {
        QStringList names;
        for (const QUrl& url : urls)
            names << QFileInfo(url.toLocalFile()).fileName();
        report = new DragOutReport(folder, names, this);
    }
    if (dragOut_) {
        *dragOut_ = {true, folder, std::move(boxes), report};
    } else {
        // Asked for once the drag was over (a file manager that reads the drop later): said
        // the same way, once the file manager has the files' addresses.
        QTimer::singleShot(0, this, [this, outcome = DragOut{true, folder, std::move(boxes), report}] {
            sayHowTheDragOutWent(outcome, Qt::CopyAction);
        });
    }
    staging_->removeWhenEmptied(folder);
    return urls;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Player rows dragged out of the window onto the desktop's file manager: past the window's
// edge the row drag becomes the desktop's drag, offering the rows as local files. Only when
// the file manager takes the drop are the files uploaded, through the same UpLoad command as
// the button (its progress dialog, overwrite question and boxes), into a staging folder of
// their own; the file manager copies or moves them from there. The boxes that only tell how
// it went come after the file manager has the files' addresses (it waits for them only a few
// seconds). Nothing is ever deleted from the player by a drag, whatever the file manager
// asks for.

#include "shell/CMainFrame.h"

#include "desktop/LazyUriMimeData.h"
#include "desktop/StagingFolders.h"
#include "skins/CListCtrlImg.h"
#include "views/CMp3ListView.h"
#include "views/RowDrag.h"

#include <QDir>
#include <QDrag>
#include <QTimer>

void CMainFrame::dragPlayerRowsOut() {
    if (busy() || !commandEnabled(BarCommand::UpLoad))
        return;
    // Files staged for an earlier drag have been taken or never will be.
    staging_->removeAll();
    auto* drag = new QDrag(mp3List_->list());
    drag->setMimeData(new LazyUriMimeData([this] { return stageSelectedPlayerFiles(); }));
    QPoint origin;
    const QPixmap picture = buildDragImage(*mp3List_->list(), origin);
    if (!picture.isNull())
        drag->setPixmap(picture);
    // A move takes the staged copies away (nothing is left behind); the player keeps its
    // files either way.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // The desktop's drag deletes itself once the drop is over.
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
    heldBoxes_.emplace();
    runOnDroppedFiles({folder.toStdString(), {}}, [this] { uploadLocked(); });
    QTimer::singleShot(0, this, [this, boxes = std::move(*heldBoxes_)] {
        for (const MessageBoxRequest& box : boxes)
            seams_.messageBox(box);
    });
    heldBoxes_.reset();
    // What the folder holds is whole: the upload links a file in only when all of it came.
    QList<QUrl> urls;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        urls << QUrl::fromLocalFile(file.absoluteFilePath());
    staging_->removeWhenEmptied(folder);
    return urls;
}

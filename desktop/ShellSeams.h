// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window program asks of the desktop, held by the main frame as small function
// objects so that tests can answer in their place: message boxes, the browser that shows
// the help page, the clock of the operations' waits, the PC's volumes and the system
// language. productionSeams() gives the real ones.

#include "desktop/FolderWatch.h"
#include "desktop/OwnFolder.h"
#include "desktop/PcVolumes.h"
#include "platform/Clock.h"
#include "platform/LanguageId.h"
#include "playerfiles/FrameServices.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

class QDrag;
class QWidget;

struct MessageBoxRequest {
    QWidget* parent = nullptr;
    std::string text;  // UTF-8
    std::string caption;
    playerfiles::MessageIcon icon = playerfiles::MessageIcon::Information;
    playerfiles::MessageButtons buttons = playerfiles::MessageButtons::Ok;
    std::string detail;  // UTF-8: which file and why, shown under the text; empty: none
};

struct ShellSeams {
    std::function<playerfiles::MessageAnswer(const MessageBoxRequest&)> messageBox;
    // Opens a help page in the desktop's browser; calls `failed` (now or a few seconds
    // later) when no browser took it.
    std::function<void(const QUrl& page, std::function<void()> failed)> openUrl;
    platform::Clock* clock = nullptr;
    std::function<std::vector<PcVolume>()> volumes;
    int languageId = platform::EnglishLanguageId;  // the hub starts in it
    QString devicePath;                            // where the player is looked for, named when none answers
    // False: timer 1 only records that it is armed and never fires by itself; a test calls
    // the frame's OnTimer for each tick it wants (the clock of the ticks is the test's).
    bool pollTimerRuns = true;
    // The voice converter the Convert command starts, how long it waits for its window and
    // how long the converter may take to answer each message of the handoff.
    QString converterProgram;
    int converterWindowWaitMs = 10000;
    int converterSendTimeoutMs = 10000;
    // The sound output of the preview, a GStreamer sink description; empty: the desktop's.
    QString previewAudioSink;
    // The open-file dialog of "Setup Environment": starts in the folder given (empty: the
    // desktop's default), offers "Bitmap File(*.bmp)"; the chosen path, or empty.
    std::function<QString(QWidget* parent, const QString& initialFolder)> chooseBitmapFile;
    // Where player files dragged out to the desktop are staged (StagingFolders' root).
    desktop::OwnFolderPlace stagingPlace;
    // Runs the desktop's drag of player rows to the file manager, as QDrag::exec does; the
    // action the target took (IgnoreAction: none).
    std::function<Qt::DropAction(QDrag&)> runDesktopDrag;
    // How long the file manager has to take the files of a drop (read them through or move
    // them away) before they are said to be left.
    int dragOutTakeWaitMs = 60000;
    // How the PC views add the watches that follow their folders; empty: the system's.
    desktop::FolderWatch::AddWatch addFolderWatch;
};

// Real message boxes, the desktop's browser, the system clock, the mounted volumes and
// the language of the system locale.
ShellSeams productionSeams();

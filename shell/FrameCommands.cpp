// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame's commands and the one place that decides which of them are enabled:
// the views and the command bar say what the user did, the frame keeps the command state
// and updateCommandState() puts it on the controls.

#include "shell/CMainFrame.h"

#include "playerfiles/Delete.h"
#include "playerfiles/Format.h"
#include "shell/DesktopTexts.h"
#include "shell/FrameStatusBar.h"
#include "skins/CListCtrlImg.h"
#include "skins/CSkinDlg.h"
#include "transfers/TransferCommands.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"
#include "views/CTopView.h"

#include <QAbstractButton>
#include <QSplitter>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace {

constexpr int StatusPaneSelectedSize = 8;
constexpr int NoticeMs = 15000;  // how long a note stands in the status bar

}  // namespace

void CMainFrame::connectViews() {
    connect(m_wndDlgBar, &CTopView::commandChosen, this, &CMainFrame::runCommand);
    connect(m_wndDlgBar, &CTopView::messageReceived, this, &CMainFrame::onCommandBarMessage);

    // A click on the folder tree, or its folders read again: Delete is for player files.
    connect(pcTree_, &CPcTreeView::clicked, this, [this] { setCommandEnabled(BarCommand::Delete, false); });
    connect(pcTree_, &CPcTreeView::childrenRebuilt, this, [this] { setCommandEnabled(BarCommand::Delete, false); });
    connect(pcTree_, &CPcTreeView::hiddenFoldersShown, this, [this](bool shown) {
        profile_.WriteProfileInt(QString::fromLatin1(CPcTreeView::ShowHiddenSection),
                                 QString::fromLatin1(CPcTreeView::ShowHiddenKey), shown ? 1 : 0);
        profile_.sync();
    });
    connect(pcTree_, &CPcTreeView::folderChosen, pcList_, &CPcListView::LoadFolder);

    // A click on the PC file list: Convert works on its voice files, Delete does not.
    connect(pcList_, &CPcListView::clicked, this, [this] {
        setCommandEnabled(BarCommand::Delete, false);
        setCommandEnabled(BarCommand::Convert, true);
    });
    connect(pcList_, &CPcListView::selectedSizeChanged, this,
            [this](const QString& size) { setStatusText(StatusPaneSelectedSize, size.toStdString()); });
    connect(pcList_, &CPcListView::previewFailed, this, [this](const QString& message) {
        showMessage(message.toStdString(), hub_.texts.AppTitle, playerfiles::MessageIcon::Error);
    });
    connect(pcList_, &CPcListView::convertRequested, this, &CMainFrame::OnG726);
    // A folder followed by looking at it (the system has no watch left) is said once.
    connect(pcList_, &CPcListView::followedByPolling, this, &CMainFrame::sayFollowedByPolling);
    connect(pcTree_, &CPcTreeView::followedByPolling, this, &CMainFrame::sayFollowedByPolling);

    // A click on the player file list: Delete works on its rows, Convert does not.
    connect(mp3List_, &CMp3ListView::clicked, this, [this] {
        setCommandEnabled(BarCommand::Delete, true);
        setCommandEnabled(BarCommand::Convert, false);
    });

    connect(mp3Tree_, &CMp3TreeView::playerCommandsAvailable, this, [this](bool available) {
        commands_.playerCommandsAvailable(available);
        updateCommandState();
    });
    // While no player answers, the empty player list says where it is looked for.
    connect(mp3Tree_, &CMp3TreeView::playerAnswers, this,
            [this](bool answers) { mp3List_->showNoPlayerNotice(answers ? QString() : seams_.devicePath); });
    // The memory view's messages go to the bar (message 1034), which says them upward.
    connect(mp3Tree_, &CMp3TreeView::commandBarMessage, m_wndDlgBar,
            [this](CommandBarMessage message) { m_wndDlgBar->OnMessage(0, static_cast<long>(message)); });
    connect(mp3Tree_, &CMp3TreeView::tooSmall, this, &CMainFrame::giveMemoryViewItsLeastSize);
}

void CMainFrame::sayFollowedByPolling() {
    if (std::exchange(pollingSaid_, true))
        return;
    sayNotice(followedByPollingText(), false);
}

void CMainFrame::sayNotice(const QString& words, bool lasting) {
    m_wndStatusBar->showMessage(words, lasting ? 0 : NoticeMs);
}

void CMainFrame::runCommand(BarCommand command) {
    // The list the command works on: the focus goes there after it when its button is off.
    if (command == BarCommand::DownLoad || command == BarCommand::Convert)
        commandList_ = pcList_->list();
    else if (command == BarCommand::UpLoad || command == BarCommand::Delete || command == BarCommand::Format)
        commandList_ = mp3List_->list();
    switch (command) {
    case BarCommand::DownLoad: {
        const BusyCounter::Scope busy(busy_);
        // The operation's boxes and status words have told the user how it went.
        static_cast<void>(transfers::OnDownload(hub_));
        break;
    }
    case BarCommand::UpLoad: {
        const BusyCounter::Scope busy(busy_);
        static_cast<void>(transfers::OnUpload(hub_));
        break;
    }
    case BarCommand::Format: {
        const BusyCounter::Scope busy(busy_);
        playerfiles::OnFormat(hub_);
        break;
    }
    case BarCommand::Delete: {
        const BusyCounter::Scope busy(busy_);
        // The delete does not lock the window, yet its waits handle window events: a second
        // command or a drag must not reach the player meanwhile. Held off, not locked, so
        // that afterwards every control is as the bar's rules had it.
        runHoldingEverything([this] { playerfiles::OnDelete(hub_); });
        break;
    }
    case BarCommand::Convert: startConversion(m_wndDlgBar); break;
    case BarCommand::Exit:
        savePaneSizes();
        close();
        break;
    case BarCommand::Environment: {
        // No parent window; the result is not looked at. The views show a new choice at
        // the next start.
        CSkinDlg dialog(profile_, seams_.chooseBitmapFile);
        dialog.exec();
        break;
    }
    case BarCommand::AllFiles:
    case BarCommand::AudioOnly:
        pcList_->f_allfile = command == BarCommand::AllFiles ? 1 : 0;
        pcList_->LoadFolder(pcList_->shownFolder());
        break;
    }
}

void CMainFrame::onCommandBarMessage(CommandBarMessage message) {
    switch (message) {
    case CommandBarMessage::Unlock:
    case CommandBarMessage::Lock: {
        const bool unlocked = message == CommandBarMessage::Unlock;
        if (!unlocked)
            keepFocus();  // the views go off and the focus with them
        if (unlocked)
            commands_.unlock();
        else
            commands_.lock();
        hub_.usbcomm = unlocked ? 0 : 1;
        updateCommandState();
        if (unlocked)
            restoreFocus();
        break;
    }
    case CommandBarMessage::UpLoad: runCommand(BarCommand::UpLoad); break;
    case CommandBarMessage::EnableDelete: setCommandEnabled(BarCommand::Delete, true); break;
    case CommandBarMessage::DisableDelete: setCommandEnabled(BarCommand::Delete, false); break;
    }
}

void CMainFrame::runHoldingEverything(const std::function<void()>& run) {
    keepFocus();
    commands_.take(CommandState::Hold::Everything);
    updateCommandState();
    run();
    commands_.release(CommandState::Hold::Everything);
    updateCommandState();
    restoreFocus();
}

void CMainFrame::setCommandEnabled(BarCommand command, bool enabled) {
    commands_.setRule(command, enabled);
    updateCommandState();
}

void CMainFrame::updateCommandState() {
    for (std::size_t i = 0; i < BarCommandCount; ++i) {
        const auto command = static_cast<BarCommand>(i);
        m_wndDlgBar->control(command)->setEnabled(commands_.enabled(command));
    }
    const bool viewsEnabled = commands_.viewsEnabled();
    for (QWidget* view :
         {static_cast<QWidget*>(pcTree_), static_cast<QWidget*>(pcList_), static_cast<QWidget*>(mp3List_)})
        view->setEnabled(viewsEnabled);
    mp3Tree_->refreshButton()->setEnabled(viewsEnabled);
    mp3Tree_->setMemoryButtonsEnabled(commands_.memoryButtonsEnabled());
}

void CMainFrame::giveMemoryViewItsLeastSize() {
    if (mp3Tree_->width() < CMp3TreeView::LeastWidth) {
        const QList<int> sizes = m_wndSplitter3->sizes();
        if (sizes.size() == 2)
            m_wndSplitter3->setSizes(
                {CMp3TreeView::LeastWidth, std::max(0, sizes[0] + sizes[1] - CMp3TreeView::LeastWidth)});
    }
    if (mp3Tree_->height() < CMp3TreeView::LeastHeight) {
        // The upper row (the PC file list) keeps the PC folder tree's height less what the
        // memory view needs and the handle between them.
        const QList<int> sizes = m_wndSplitter2->sizes();
        if (sizes.size() == 2) {
            const int upper =
                std::max(0, pcTree_->height() - CMp3TreeView::LeastHeight - m_wndSplitter2->handleWidth());
            m_wndSplitter2->setSizes({upper, std::max(0, sizes[0] + sizes[1] - upper)});
        }
    }
}

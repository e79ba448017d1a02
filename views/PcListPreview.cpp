// SPDX-License-Identifier: GPL-3.0-or-later
// The PC file list's preview and its right-click menu.

#include "views/CMediaPlayer2.h"
#include "views/CPcListView.h"

#include "skins/CListCtrlImg.h"

#include <QMenu>

namespace {

constexpr char NoName[] = "...";

}  // namespace

// Only the first selected row plays. With no selection, the call returns early and leaves any
// running preview and its name as they were.
void CPcListView::StartPreview() {
    const std::vector<int> rows = list_->selectedRows();
    if (rows.empty())
        return;
    // Kept in a member because OnPlayFailed may need the name after the selection has moved on.
    previewName_ = list_->GetItemText(rows.front(), NameColumn);
    // Joined with nothing between, so shownFolder_ must already end with its separator.
    m_player->SetFileName(shownFolder_ + previewName_);
    // Set before Play, so that a failure reported during that call can still clear it.
    m_playing = 1;
    m_player->Play();
    m_player->SetAutoRewind(true);
}

void CPcListView::StopPreview() {
    m_player->Stop();
    m_playing = 0;
}

void CPcListView::OnEndOfStream() { m_playing = 0; }

void CPcListView::OnPlayFailed(const QString& why) {
    m_playing = 0;
    emit previewFailed(tr("%1 cannot be played: %2").arg(previewName_, why));
}

QMenu* CPcListView::buildContextMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName("PcListMenu");
    // The flag changes only the wording: chosen while "Playing", the entry runs StartPreview
    // again.
    QAction* play = menu->addAction(m_playing == 1 ? tr("Playing") : tr("Play"));
    QAction* stop = menu->addAction(tr("Stop"));
    QAction* convert = menu->addAction(tr("Convert to Mp3"));
    menu->addSeparator();
    const std::vector<int> rows = list_->selectedRows();
    const QString name = rows.empty() ? QString() : list_->GetItemText(rows.front(), NameColumn);
    // A caption with nothing connected to it: the first selected name, or "..." without a
    // selection.
    menu->addAction(rows.empty() ? QString::fromLatin1(NoName) : name);
    // A voice file converts; anything else plays.
    const bool voice = IsVoiceFile(name.toUpper()) == 1;
    play->setEnabled(!voice);
    stop->setEnabled(!voice);
    convert->setEnabled(voice && !conversionRunning_);  // one handoff at a time
    connect(play, &QAction::triggered, this, &CPcListView::StartPreview);
    connect(stop, &QAction::triggered, this, &CPcListView::StopPreview);
    connect(convert, &QAction::triggered, this, &CPcListView::convertRequested);
    return menu;
}

void CPcListView::OnContextMenu(const QPoint& position) {
    // Owned here although the view is its parent; otherwise each right-click would leave a menu
    // behind until the view goes. exec returns once the menu closes.
    std::unique_ptr<QMenu> menu(buildContextMenu());
    menu->exec(list_->viewport()->mapToGlobal(position));
}

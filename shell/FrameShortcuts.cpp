// SPDX-License-Identifier: GPL-3.0-or-later
// The window's keyboard shortcuts, beside the described command bar: each presses the
// control a user would click, so it runs exactly that command and does nothing while the
// control is disabled.

#include "shell/CMainFrame.h"

#include "skins/CListCtrlImg.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"
#include "views/CPcListView.h"
#include "views/CTopView.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QToolButton>

namespace {

// An action on `owner` for `keys` (in `context`) that clicks `control`.
QAction* clickOn(QWidget* owner, const QList<QKeySequence>& keys, Qt::ShortcutContext context,
                 QAbstractButton* control) {
    auto* action = new QAction(owner);
    action->setShortcuts(keys);
    action->setShortcutContext(context);
    QObject::connect(action, &QAction::triggered, control, [control] { control->click(); });
    owner->addAction(action);
    return action;
}

}  // namespace

void CMainFrame::makeShortcuts() {
    const QList<QKeySequence> enter = {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)};
    // Delete and Enter work on the rows of the list that has the focus.
    clickOn(mp3List_->list(), {QKeySequence(QKeySequence::Delete)}, Qt::WidgetShortcut,
            m_wndDlgBar->control(BarCommand::Delete));
    clickOn(mp3List_->list(), enter, Qt::WidgetShortcut, m_wndDlgBar->control(BarCommand::UpLoad));
    clickOn(pcList_->list(), enter, Qt::WidgetShortcut, m_wndDlgBar->control(BarCommand::DownLoad));
    // F5 and Ctrl+Q anywhere in the window.
    clickOn(this, {QKeySequence(Qt::Key_F5)}, Qt::WindowShortcut, mp3Tree_->refreshButton());
    clickOn(this, {QKeySequence(Qt::CTRL | Qt::Key_Q)}, Qt::WindowShortcut, m_wndDlgBar->control(BarCommand::Exit));
}

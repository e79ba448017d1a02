// SPDX-License-Identifier: GPL-3.0-or-later
// The window's keyboard shortcuts, beside the described command bar: each presses the
// control a user would click, so it runs exactly that command and does nothing while the
// control is disabled. F6 and Shift+F6 go from pane to pane, as in a file manager; after a
// box or a command the focus comes back to where it was.

#include "shell/CMainFrame.h"

#include "skins/CListCtrlImg.h"
#include "skins/CTreeCtrlImg.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"
#include "views/CTopView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QRadioButton>
#include <QToolButton>
#include <utility>
#include <vector>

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
    // F6 and Shift+F6: the next and the previous pane.
    for (const auto& [key, step] :
         {std::pair{QKeySequence(Qt::Key_F6), 1}, std::pair{QKeySequence(Qt::SHIFT | Qt::Key_F6), -1}}) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, step = step] { focusPane(step); });
        addAction(action);
    }
}

std::vector<QWidget*> CMainFrame::paneFocusTargets() const {
    // The memory view by its chosen memory (or Refresh), the command bar by its first
    // command that can be used.
    QWidget* memory = mp3Tree_->internalButton()->isChecked() ? static_cast<QWidget*>(mp3Tree_->internalButton())
                                                              : static_cast<QWidget*>(mp3Tree_->externalButton());
    if (!memory->isVisible() || !memory->isEnabled())
        memory = mp3Tree_->refreshButton();
    QWidget* command = nullptr;
    for (std::size_t i = 0; i < BarCommandCount && !command; ++i) {
        QAbstractButton* control = m_wndDlgBar->control(static_cast<BarCommand>(i));
        if (control->isVisible() && control->isEnabled())
            command = control;
    }
    return {pcTree_->tree(), pcList_->list(), memory, mp3List_->list(), command};
}

void CMainFrame::focusPane(int step) {
    const std::vector<QWidget*> targets = paneFocusTargets();
    const std::vector<QWidget*> panes = {pcTree_, pcList_, mp3Tree_, mp3List_, m_wndDlgBar};
    const QWidget* focused = QApplication::focusWidget();
    int at = -1;
    for (std::size_t i = 0; i < panes.size(); ++i)
        if (focused && (panes[i] == focused || panes[i]->isAncestorOf(focused)))
            at = static_cast<int>(i);
    const int count = static_cast<int>(targets.size());
    // From no pane, F6 goes to the first and Shift+F6 to the last.
    for (int tried = 1; tried <= count; ++tried) {
        const int next =
            at < 0 ? (step > 0 ? tried - 1 : count - tried) : ((at + step * tried) % count + count) % count;
        QWidget* target = targets[static_cast<std::size_t>(next)];
        if (target && target->isVisible() && target->isEnabled()) {
            target->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

void CMainFrame::keepFocus() {
    if (!focusToRestore_)
        focusToRestore_ = QApplication::focusWidget();
}

void CMainFrame::restoreFocus() {
    if (!commands_.viewsEnabled())
        return;  // a command holds the window: its end gives the focus back
    // While a drop of ours is settled nothing in the window moves (on Wayland even a focus
    // change within it closed the file manager's menu): given back when the user comes back.
    if (heldBoxes_ || dragOut_ || !isActiveWindow())
        return;
    QPointer<QWidget> target = std::exchange(focusToRestore_, nullptr);
    // Where it was, or (a command's button that is off now) the list the command worked on.
    if (!target || !target->isVisible() || !target->isEnabled() || target->window() != this)
        target = commandList_;
    if (!target || !target->isVisible() || !target->isEnabled() || isAncestorOfFocus())
        return;
    // Only within the window: bringing it forward could take the focus from another
    // program (a file manager settling a drop of ours).
    target->setFocus(Qt::OtherFocusReason);
}

bool CMainFrame::isAncestorOfFocus() const {
    const QWidget* focused = focusWidget();
    return focused && focused != this && isAncestorOf(focused) && focused->isVisible() && focused->isEnabled();
}

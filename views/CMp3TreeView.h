// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player memory view: the internal memory and the card as radio buttons with a
// 32 x 32 picture each (an open folder beside the selected one), and Refresh. Choosing a
// memory lists it in the player file list; Refresh identifies the player again and lists
// the selected memory. The selected memory itself is the hub link's f_internal. What the
// command bar should offer is said upward.

#include "views/CommandBarMessage.h"

#include <QPixmap>
#include <QWidget>

class BusyCounter;
class QLabel;
class QRadioButton;
class QToolButton;
namespace playerfiles {
struct PlayerFrame;
}

class CMp3TreeView : public QWidget {
    Q_OBJECT
public:
    // `hub` talks to the player (its work counted in `busy`).
    CMp3TreeView(playerfiles::PlayerFrame& hub, BusyCounter& busy);

    // First display: identifies the player, shows the memories it offers, enables or
    // disables the commands that need a player, selects the memory to start with.
    void OnInitialUpdate();
    // "Internal Memory": select and list the internal memory.
    void SelectInternal();
    // "External Memory": select and list the card; back to the internal memory when the
    // player reports no card.
    void SelectExternal();
    // Refresh (and the link poll once the player answers again): identify, show the
    // memories, unlock the window, list the selected memory.
    void RefreshPlayer();
    // Paints the pictures so that the internal memory (true) or the card shows as selected.
    void DrawSelection(bool internal);

    void showInternalControls(bool shown);
    void showExternalControls(bool shown);
    // The two radio buttons (the command bar's lock and the Format command disable them).
    void setMemoryButtonsEnabled(bool enabled);

    QRadioButton* internalButton() const { return internal_; }
    QRadioButton* externalButton() const { return external_; }
    QToolButton* refreshButton() const { return refresh_; }
    QLabel* internalPicture() const { return internalPicture_; }
    QLabel* externalPicture() const { return externalPicture_; }

    // Its least width and height, which it takes back from its neighbours.
    static constexpr int LeastWidth = 130;
    static constexpr int LeastHeight = 220;

signals:
    // The five commands that need a player become available, or not.
    void playerCommandsAvailable(bool available);
    // Whether the player answered the identify of the first display or a Refresh.
    void playerAnswers(bool answers);
    // A message for the command bar (Delete on or off, the unlock of a refresh).
    void commandBarMessage(CommandBarMessage message);
    // The view is narrower or lower than it may be: its neighbours should give it room.
    void tooSmall();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The controls in their column, centred on the view's width.
    void placeControls();
    // Asks for its least width and height back, once the resize that made it smaller is over.
    void keepLeastPaneSize();

    playerfiles::PlayerFrame& hub_;
    BusyCounter& busy_;
    QRadioButton* internal_;
    QRadioButton* external_;
    QToolButton* refresh_;
    QLabel* internalPicture_;
    QLabel* externalPicture_;
    QPixmap openFolder_;
    QPixmap closedFolder_;
    bool sizeCheckPending_ = false;
};

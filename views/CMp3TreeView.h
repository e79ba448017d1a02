#pragma once
// The player memory view: the internal memory and the card as radio buttons with a
// 32 x 32 picture each (an open folder beside the selected one), and Refresh. Choosing a
// memory lists it in the player file list; Refresh identifies the player again and lists
// the selected memory. The selected memory itself is the hub link's f_internal.

#include <QPixmap>
#include <QWidget>

class CMainFrame;
class QLabel;
class QRadioButton;
class QToolButton;

class CMp3TreeView : public QWidget {
    Q_OBJECT
public:
    explicit CMp3TreeView(CMainFrame& frame);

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
    // The two radio buttons (the Format command disables them while it runs).
    void setMemoryButtonsEnabled(bool enabled);
    // The radio buttons and Refresh (the command bar's lock).
    void setControlsEnabled(bool enabled);

    QRadioButton* internalButton() const { return internal_; }
    QRadioButton* externalButton() const { return external_; }
    QToolButton* refreshButton() const { return refresh_; }
    QLabel* internalPicture() const { return internalPicture_; }
    QLabel* externalPicture() const { return externalPicture_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The controls in their column, centred on the view's width.
    void placeControls();
    // Gives the view back its least width and height through the splitters, once the
    // resize that made it smaller is over.
    void keepLeastPaneSize();
    // The five commands that need a player.
    void enablePlayerCommands(bool enabled);

    CMainFrame& frame_;
    QRadioButton* internal_;
    QRadioButton* external_;
    QToolButton* refresh_;
    QLabel* internalPicture_;
    QLabel* externalPicture_;
    QPixmap openFolder_;
    QPixmap closedFolder_;
    bool sizeCheckPending_ = false;
};

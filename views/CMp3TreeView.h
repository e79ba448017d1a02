#pragma once
// The player memory view: the internal memory and the card as radio buttons with a
// 32 x 32 picture each (an open folder beside the selected one), and Refresh. Choosing a
// memory lists it in the player file list.

#include <QWidget>

class CMainFrame;
class QLabel;
class QRadioButton;
class QToolButton;

class CMp3TreeView : public QWidget {
    Q_OBJECT
public:
    explicit CMp3TreeView(CMainFrame& frame);

    void OnInitialUpdate();
    void SelectInternal();
    void SelectExternal();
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
    CMainFrame& frame_;
    QRadioButton* internal_;
    QRadioButton* external_;
    QToolButton* refresh_;
    QLabel* internalPicture_;
    QLabel* externalPicture_;
};

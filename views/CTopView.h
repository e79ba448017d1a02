#pragma once
// The command bar: the seven command buttons (DownLoad, UpLoad, Format, Delete, Convert,
// Exit, Environment) and the two file-filter radio buttons. Each handler makes the checks
// that belong to its command, locks the window while it runs, calls the operation and arms
// the link poll again. The bar owns the lock itself (EnableButton, DisableButton) and the
// message interface the views use (OnMessage, lParam 0 to 4).

#include <QWidget>

class CMainFrame;
class QRadioButton;
class QToolButton;

class CTopView : public QWidget {
    Q_OBJECT
public:
    explicit CTopView(CMainFrame& frame);

    // Captions, tooltips and icons by the system language; Delete disabled; "Audio File
    // Only" checked.
    void OnInitDialogBar();

    // Unlock and lock the window for a command.
    void EnableButton();
    void DisableButton();
    // Message 1034: 0 unlock, 1 lock, 2 UpLoad, 3 enable Delete, 4 disable Delete.
    long OnMessage(unsigned wParam, long lParam);

    void OnDownload();
    void OnUpload();
    void OnFormat();
    void OnDelete();
    void OnConvert();
    void OnExit();
    void OnEnvironment();
    void OnAllSelect();
    void OnMp3File();

    // The frame's resize: buttons of width B x CW / DW side by side, the filter buttons
    // after them, pictures beside the captions from 850 pixels of client width on.
    void layoutButtons(int clientWidth, int desktopWidth);

    QToolButton* m_download = nullptr;
    QToolButton* m_upload = nullptr;
    QToolButton* m_format = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_conv = nullptr;
    QToolButton* m_exit = nullptr;
    QToolButton* m_env = nullptr;
    QRadioButton* m_allselect = nullptr;
    QRadioButton* m_mp3only = nullptr;

private:
    CMainFrame& frame_;
    int baseWidth_ = 0;  // B of the resize, kept across calls
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command bar: the seven command buttons (DownLoad, UpLoad, Format, Delete, Convert,
// Exit, Environment) and the two file-filter radio buttons, with their captions, pictures
// and places. It decides nothing: a click is said upward as the command chosen, and the
// lock and the message interface the views and drags use (OnMessage, lParam 0 to 4) as
// the message received. The main frame runs the commands and sets which are enabled.

#include "views/BarCommand.h"
#include "views/CommandBarMessage.h"

#include <QWidget>

class QAbstractButton;
class QRadioButton;
class QToolButton;

class CTopView : public QWidget {
    Q_OBJECT
public:
    CTopView();

    // Captions, tooltips (in the window's language) and icons; "Audio File Only" checked.
    void OnInitDialogBar();

    // Unlock and lock the window for a command (as messages Unlock and Lock).
    void EnableButton();
    void DisableButton();
    // Message 1034: one of CommandBarMessage is said upward; any other lParam does nothing.
    long OnMessage(unsigned wParam, long lParam);

    // The control of a command.
    QAbstractButton* control(BarCommand command) const;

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

signals:
    void commandChosen(BarCommand command);
    void messageReceived(CommandBarMessage message);

private:
    int baseWidth_ = 0;  // B of the resize, kept across calls
};

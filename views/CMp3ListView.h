#pragma once
// The player file list: one row per entry of the player file table, in the order of the
// player's directory, never sorted. The listing fills it; its selection feeds Delete and
// UpLoad; a drag of its rows onto the PC file list uploads them.

#include <QWidget>

class CMainFrame;
class CListCtrlImg;

class CMp3ListView : public QWidget {
    Q_OBJECT
public:
    explicit CMp3ListView(CMainFrame& frame);

    void OnInitialUpdate();
    CListCtrlImg* list() const { return list_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CMainFrame& frame_;
    CListCtrlImg* list_;
};

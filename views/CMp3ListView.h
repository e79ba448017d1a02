// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player file list: one row per entry of the player file table, in the order of the
// player's directory, never sorted. The listing fills it; its selection feeds Delete and
// UpLoad; a drag of its rows onto the PC file list uploads them.

#include <QWidget>

class BusyCounter;
class CListCtrlImg;
class QLabel;
class Profile;
namespace playerfiles {
struct PlayerFrame;
}

class CMp3ListView : public QWidget {
    Q_OBJECT
public:
    // `hub` runs the first listing (counted in `busy`); `profile` holds the skin.
    CMp3ListView(playerfiles::PlayerFrame& hub, const Profile& profile, BusyCounter& busy);

    // First display: full-row selection, the three columns (Korean headers on a Korean
    // system).
    void OnInitialUpdate();
    // The first listing of the selected memory (the frame calls it once the window is on
    // screen, after the memory view's identify).
    void FirstListing();
    // A left click anywhere in the list, said upward: Delete becomes available, Convert
    // (PC voice files only) does not.
    void OnClick();

    CListCtrlImg* list() const { return list_; }

    // Says in the empty list that no player answers at `devicePath`, and how to start the
    // simulated one; an empty path takes the notice away.
    void showNoPlayerNotice(const QString& devicePath);
    QLabel* noPlayerNotice() const { return noPlayer_; }

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    playerfiles::PlayerFrame& hub_;
    const Profile& profile_;
    BusyCounter& busy_;
    CListCtrlImg* list_;
    QLabel* noPlayer_;
};

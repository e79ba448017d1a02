#pragma once
// What the command bar tests look at and set up: the enabled state of everything the bar's
// lock reaches, a file put straight into the player's memory and listed, and a watch for
// windows being shown (a dialog that lives only while a command runs).

#include "WindowRig.h"

#include <QObject>
#include <functional>
#include <map>
#include <string>

class QWidget;

namespace windowtest {

// Enabled or not, by name: the three views ("PcTree", "PcList", "Mp3List"), the memory
// view's "Internal Memory", "External Memory" and "Refresh", and the bar's nine controls
// by member name ("m_download" ... "m_mp3only").
using LockState = std::map<std::string, bool>;
LockState lockState(CMainFrame& frame);

// Writes `bytes` as the file `shortName` (8.3, such as "SONG.MP3") into the internal
// memory of the rig's player and lists that memory in the window.
void putOnPlayer(WindowRig& rig, const std::string& shortName, const std::string& bytes);

// Calls `onShow` with each widget shown while it lives.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(std::function<void(QWidget*)> onShow);
    ~ShowWatcher() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QWidget*)> onShow_;
};

}  // namespace windowtest

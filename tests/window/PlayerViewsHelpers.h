// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of the player-side widget tests: a window started on files put straight onto
// the simulated player's memories, and what the memory view and the player file list
// show.

#include "WindowRig.h"
#include "playersim/firmware/Player.h"

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class QLabel;
class QWidget;

namespace windowtest {

// The files startWithFiles puts onto the player.
inline const std::vector<std::string> InternalFiles{"one.mp3", "two.mp3"};
inline const std::vector<std::string> CardFiles{"card.mp3"};

// A window on a player whose internal memory holds InternalFiles and whose card (when
// inserted) holds CardFiles, put there before the views' first display.
std::unique_ptr<WindowRig> startWithFiles(RigOptions options = {});

// What the user sees of the player side: the memory view's controls, the five commands
// that need a player, and the player file list's rows.
struct PlayerSideLook {
    // A memory's radio button and picture are shown and hidden together: shown is true
    // when both are, pairSplit when only one of them is.
    bool internalShown = false;
    bool externalShown = false;
    bool pairSplit = false;
    bool internalChecked = false;
    bool externalChecked = false;
    bool refreshEnabled = false;
    // DownLoad, Format, Delete, UpLoad, Convert
    std::vector<bool> commandsEnabled;
    std::vector<std::string> rows;
    bool operator==(const PlayerSideLook&) const = default;
};
PlayerSideLook lookOf(CMainFrame& frame);
std::ostream& operator<<(std::ostream& out, const PlayerSideLook& look);

// Puts a file of `size` zero bytes onto `memory` behind the program's back. `name` (ASCII,
// at most 8 + 3 characters, e.g. "song.mp3") is its long name, the list shows it as it is.
void putPlayerFile(playersim::Player& player, playersim::Memory memory, const std::string& name, std::uint32_t size);

// Column `column` of every row of the player file list, top to bottom.
std::vector<std::string> playerRows(CMainFrame& frame, int column = 0);

// The picture a label shows, as an image (null when it shows none).
QImage pictureOf(const QLabel* label);
// One of the window's SVG icons drawn 32 x 32 on a transparent ground, the way a picture
// control of the memory view shows it.
QImage iconImage(const char* resource);

// While it lives, presses the progress dialog's Cancel once the dialog counts the second
// file of a transfer.
class CancelAtSecondFile {
public:
    explicit CancelAtSecondFile(CMainFrame& frame);
    bool pressed() const { return pressed_; }

private:
    QTimer watcher_;
    bool pressed_ = false;
};

// A left click at `pos` of `widget`, or at its centre.
void clickAt(QWidget* widget, QPoint pos);
void clickCentre(QWidget* widget);

}  // namespace windowtest

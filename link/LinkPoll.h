// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The link poll: on every tick of timer 1 the main frame checks that the player still
// answers. When it stops answering the device is closed and the player file list
// emptied; when it answers again the player memory view refreshes itself and the
// previous selection of the list is restored when the list kept its length. The list as
// it stood when the player was lost is the one compared and restored: emptying it must
// not lose the user's selection over a cable pulled and plugged back.

#include "link/PlayerLink.h"

#include <optional>
#include <vector>

namespace playerlink {

// What the poll needs of the window.
class LinkPollView {
public:
    virtual ~LinkPollView() = default;
    virtual int playerListCount() = 0;
    virtual std::vector<int> playerListSelection() = 0;  // ascending
    virtual void selectPlayerRows(const std::vector<int>& rows) = 0;
    virtual void deleteAllPlayerRows() = 0;
    virtual void refreshPlayer() = 0;       // the memory view's RefreshPlayer
    virtual void hideMemoryControls() = 0;  // both memories' radio buttons and pictures
};

class LinkPoll {
public:
    LinkPoll(PlayerLink& link, LinkPollView& view) : link_(link), view_(view) {}

    // The handler of timer `id`; acts for timer 1 only.
    void OnTimer(unsigned id);

    int f_connect = 0;  // 1 once the poll has seen the player since it was last lost

private:
    // The list's length and selection noted when the player was lost.
    struct NotedList {
        int count = 0;
        std::vector<int> selected;
    };
    std::optional<NotedList> beforeLoss_;

    PlayerLink& link_;
    LinkPollView& view_;
};

}  // namespace playerlink

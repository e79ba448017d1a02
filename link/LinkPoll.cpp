// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkPoll.h"

namespace playerlink {

namespace {
constexpr std::size_t MaxRememberedSelection = 256;
}

void LinkPoll::OnTimer(unsigned id) {
    if (id != 1)
        return;
    if (link_.B_StartCmd()) {
        // The tick only asks whether the player answers; a failed end re-arms the poll and
        // the next tick finds out.
        static_cast<void>(link_.B_EndCmd());
        if (f_connect == 0) {
            NotedList noted = beforeLoss_.value_or(NotedList{view_.playerListCount(), view_.playerListSelection()});
            beforeLoss_.reset();
            if (noted.selected.size() > MaxRememberedSelection)
                noted.selected.resize(MaxRememberedSelection);
            view_.refreshPlayer();
            if (view_.playerListCount() == noted.count)
                view_.selectPlayerRows(noted.selected);
            f_connect = 1;
        }
        return;  // the device stays open after a successful tick
    }
    // The failed B_StartCmd has re-armed the timer already.
    if (f_connect == 1 || !beforeLoss_)
        beforeLoss_ = NotedList{view_.playerListCount(), view_.playerListSelection()};
    f_connect = 0;
    link_.CloseDevice();
    view_.deleteAllPlayerRows();
    view_.hideMemoryControls();
}

}  // namespace playerlink

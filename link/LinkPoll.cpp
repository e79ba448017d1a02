#include "link/LinkPoll.h"

namespace playerlink {

namespace {
constexpr std::size_t MaxRememberedSelection = 256;
}

void LinkPoll::OnTimer(unsigned id) {
    if (id != 1)
        return;
    if (link_.B_StartCmd()) {
        link_.B_EndCmd();
        if (f_connect == 0) {
            const int count = view_.playerListCount();
            std::vector<int> selected = view_.playerListSelection();
            if (selected.size() > MaxRememberedSelection)
                selected.resize(MaxRememberedSelection);
            view_.refreshPlayer();
            if (view_.playerListCount() == count)
                view_.selectPlayerRows(selected);
            f_connect = 1;
        }
        return;  // the device stays open after a successful tick
    }
    // The failed B_StartCmd has re-armed the timer already.
    f_connect = 0;
    link_.CloseDevice();
    view_.deleteAllPlayerRows();
    view_.hideMemoryControls();
}

}  // namespace playerlink

// SPDX-License-Identifier: GPL-3.0-or-later
#include "SweepChecks.h"

#include "RequestSweep.h"

#include <gtest/gtest.h>

namespace faultsweep {

// Compares the boxes and rows in the window with what a sweep expects. The fatal size check comes
// first because the loop indexes the shown boxes by the expected count; rows are compared with the
// volume as it is at the time of the call.
void expectBoxes(const SweepRig& rig, const std::vector<ExpectedBox>& boxes) {
    ASSERT_EQ(rig.ui.boxes.size(), boxes.size()) << "first box: " << (rig.ui.boxes.empty() ? "" : rig.ui.boxes[0].text);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(rig.ui.boxes[i].text, boxes[i].text);
        EXPECT_EQ(rig.ui.boxes[i].icon, boxes[i].icon) << boxes[i].text;
        EXPECT_EQ(rig.ui.boxes[i].caption, boxes[i].caption) << boxes[i].text;
    }
}

void expectNoRowsOrAll(SweepRig& rig) {
    const std::vector<std::string> rows = rig.rowNames();
    if (!rows.empty()) {
        EXPECT_EQ(rows, playerDisplayNames(rig, rig.memory));
    }
}

}  // namespace faultsweep

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks the operations' sweeps share: the message boxes shown and the rows a listing
// that may have failed leaves.

#include "SweepRig.h"

#include "playerfiles/FrameServices.h"

#include <string>
#include <vector>

namespace faultsweep {

// The message boxes shown, in order: text, icon and caption of each.
struct ExpectedBox {
    std::string text;
    playerfiles::MessageIcon icon;
    std::string caption;
};
void expectBoxes(const SweepRig& rig, const std::vector<ExpectedBox>& boxes);

// The player file list after a listing that may have failed: empty, or every file of the
// selected memory (never a part of them).
void expectNoRowsOrAll(SweepRig& rig);

}  // namespace faultsweep

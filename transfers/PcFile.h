// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC file the transfers read and write: the platform's, whose calls each system has.

#include "platform/PcFile.h"

namespace transfers {

using platform::PcFile;

}  // namespace transfers

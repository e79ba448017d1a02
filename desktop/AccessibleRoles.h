// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Roles a screen reader is told for controls Qt has none for: the handles between the
// window's panes are separators (they would be "unknown").

namespace desktop {

// Installs the roles once; later calls do nothing.
void installAccessibleRoles();

}  // namespace desktop

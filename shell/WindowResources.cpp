// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/WindowResources.h"

#include <QtGlobal>

// Registers the compiled-in pictures, outside any namespace as the macro requires.
void initWindowResources() { Q_INIT_RESOURCE(playerdesk); }

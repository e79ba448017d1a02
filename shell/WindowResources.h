// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's pictures are compiled into its library; the library registers them before
// the first window is made.

void initWindowResources();

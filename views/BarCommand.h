// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of the command bar: its seven buttons and the two file-filter radio
// buttons, in the bar's order.

#include <cstddef>

enum class BarCommand { DownLoad, UpLoad, Format, Delete, Convert, Exit, Environment, AllFiles, AudioOnly };

constexpr std::size_t BarCommandCount = 9;

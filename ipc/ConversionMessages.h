// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The messages between PlayerDesk and its voice converter, and the titles by which each
// finds the other on the message bus. Both programs use these values.

#include "ipc/MessageBus.h"

#include <cstdint>

namespace conversion {

using ipc::WmUser;
constexpr std::uint32_t WM_CNV_COUNT = WmUser + 1;      // PlayerDesk -> converter: lParam = voice files to follow
constexpr std::uint32_t WM_CNV_START = WmUser + 3;      // any -> converter: run the batch
constexpr std::uint32_t WM_CNV_COMPLETED = WmUser + 4;  // converter -> PlayerDesk: finished or closing
constexpr std::uint32_t WM_CNV_QUIT = WmUser + 5;       // any -> converter: end at once
constexpr std::uint32_t WM_COPYDATA = ipc::WmCopyData;  // PlayerDesk -> converter: one voice file

// The copy-data record of one voice file: its tag, and the path with its closing zero byte
// in at most 512 bytes.
constexpr std::uint32_t VoiceFileTag = 4;
constexpr std::uint32_t MaxPathRecordBytes = 512;

constexpr const char* ConverterTitle = "Riduv or Er3 Eravovade";

}  // namespace conversion

// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/WmaBitRate.h"

#include <algorithm>
#include <array>

namespace transfers {

namespace {

// The codec list object identifier without its first byte.
constexpr std::array<std::uint8_t, 15> CodecListId = {0x52, 0xD1, 0x86, 0x1D, 0x31, 0xD0, 0x11, 0xA3,
                                                      0xA4, 0x00, 0xA0, 0xC9, 0x03, 0x48, 0xF6};
constexpr std::size_t MinimumSize = 200;
constexpr std::size_t DescriptionWindow = 200;

bool idAt(std::span<const std::uint8_t> file, std::size_t p) {
    return p + CodecListId.size() <= file.size() &&
           std::equal(CodecListId.begin(), CodecListId.end(), file.begin() + static_cast<std::ptrdiff_t>(p));
}

// A UTF-16 text of ASCII letters at r: its letters at r, r + 2, ...; the bytes between are
// not looked at.
bool wideTextAt(std::span<const std::uint8_t> file, std::size_t r, std::string_view text) {
    if (r + 2 * (text.size() - 1) >= file.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (file[r + 2 * i] != static_cast<std::uint8_t>(text[i]))
            return false;
    return true;
}

int digit(std::uint8_t c) { return static_cast<int>(c) - 48; }

}  // namespace

int bitRateWMA(std::span<const std::uint8_t> file) {
    if (file.size() <= MinimumSize)
        return 0;
    const std::size_t end = file.size() - MinimumSize;
    for (std::size_t p = 0; p < end; ++p) {
        if (!idAt(file, p))
            continue;
        for (std::size_t r = p + 14; r < p + 14 + DescriptionWindow; ++r) {
            if (!wideTextAt(file, r, "kbps"))
                continue;
            // Three digits at r - 8, r - 6, r - 4; a space for the hundreds gives 0.
            const int hundreds = file[r - 8] == 0x20 ? 0 : 100 * digit(file[r - 8]);
            return hundreds + 10 * digit(file[r - 6]) + digit(file[r - 4]);
        }
    }
    for (std::size_t p = 0; p < end; ++p) {
        if (!idAt(file, p))
            continue;
        for (std::size_t r = p + 14; r < p + 14 + DescriptionWindow; ++r)
            if (wideTextAt(file, r, "VBR"))
                return 128;
    }
    return 0;
}

int GetBitRateWMA(const PcFile& file) {
    const std::int64_t size = file.size();
    if (size <= 0)
        return 0;
    return bitRateWMA(file.readAt(0, static_cast<std::size_t>(size)));
}

}  // namespace transfers

// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfers/VbrHeader.h"

namespace transfers {

// Tests only the first FF FA or FF FB pair: a pair at offset 10 means that "Xing" must start at
// offset 46.
bool hasVbrHeader(std::span<const std::uint8_t> head) {
    if (head.size() < VbrProbeSize)
        return false;
    head = head.first(VbrProbeSize);
    std::size_t p = 0;  // no frame header: the test looks at offset 0
    for (std::size_t i = 0; i + 1 < head.size(); ++i) {
        if (head[i] == 0xFF && (head[i + 1] == 0xFA || head[i + 1] == 0xFB)) {
            p = i;
            break;
        }
    }
    // The bound comes first so that no index passes the end; 9960 is the last offset that can
    // match.
    return p + 39 < head.size() && head[p + 36] == 'X' && head[p + 37] == 'i' && head[p + 38] == 'n' &&
           head[p + 39] == 'g';
}

bool fileHasVbrHeader(const PcFile& file) { return hasVbrHeader(file.readAt(0, VbrProbeSize)); }

}  // namespace transfers

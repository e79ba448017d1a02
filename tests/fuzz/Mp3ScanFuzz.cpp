// SPDX-License-Identifier: GPL-3.0-or-later
// The MP3 checks of a download on the head of a file: the first even frame sync (where a
// shortened file resumes) and the VBR-header test.

#include "FuzzInput.h"
#include "transfers/OverSizeCheck.h"
#include "transfers/VbrHeader.h"

#include <span>

namespace {

void checkSync(std::span<const std::uint8_t> bytes, std::size_t limit) {
    const std::optional<std::size_t> e = transfers::firstEvenFrameSync(bytes, limit);
    if (!e)
        return;
    fuzzinput::require(*e % 2 == 0 && *e < limit && *e + 1 < bytes.size(), "the sync lies inside, at an even offset");
    fuzzinput::require(bytes[*e] == 0xFF && (bytes[*e + 1] & 0xE0) == 0xE0, "the sync is a frame sync");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact copy, so that a read past the end is caught.
    const std::vector<std::uint8_t> head(data, data + size);
    checkSync(head, SIZE_MAX);
    checkSync(head, transfers::OverSizeLimit);
    static_cast<void>(transfers::hasVbrHeader(head));
    // A short input also as the start of a whole 10000-byte probe, so the header search runs.
    if (head.size() < transfers::VbrProbeSize) {
        std::vector<std::uint8_t> probe(transfers::VbrProbeSize, 0);
        std::copy(head.begin(), head.end(), probe.begin());
        static_cast<void>(transfers::hasVbrHeader(probe));
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The WMA bit-rate search over a whole file.

#include "FuzzInput.h"
#include "transfers/WmaBitRate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact copy, so that a read past the end is caught.
    const std::vector<std::uint8_t> file(data, data + size);
    static_cast<void>(transfers::bitRateWMA(file));
    return 0;
}

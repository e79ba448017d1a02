// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of ConvertFileToMp3: the checks of the input, the output and the settings, then
// the voice decoded and resampled on a feed thread while this thread encodes, writes the
// temporary file and raises the progress events, then the file moved into place.

#include "soundshift/ConversionComponent.h"
#include "soundshift/Id3Tags.h"
#include "soundshift/Mp3Format.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace soundshift {

struct ConversionRequest {
    std::string input;
    std::string output;
    Mp3Settings mp3;
    int g726RateCode = G726Rate32;
    std::optional<Id3Fields> tags;
    double startPercent = 0;
    double endPercent = 100;
};

ConversionError runConversion(const ConversionRequest& request, const std::function<void(int)>& progress,
                              const std::atomic<bool>& abort);

}  // namespace soundshift

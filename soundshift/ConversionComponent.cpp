// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/ConversionComponent.h"

#include "soundshift/Conversion.h"
#include "soundshift/Mp3Encoder.h"

#include <atomic>

namespace soundshift {

// Keeps the settings between calls and turns each ConvertFileToMp3() into a request of its own for
// runConversion(). The rate code is stored unchecked; a bad one is refused only when a conversion
// runs. The abort flag is atomic because AbortConversion() may come from another thread while the
// conversion polls it.
struct ConversionComponent::State {
    Mp3Settings mp3;
    int g726RateCode = G726Rate32;
    // Built from `mp3`, which must therefore stay declared above it.
    std::string mp3Text = mp3FormatText(mp3);
    std::atomic<bool> abort{false};
};

ConversionComponent::ConversionComponent() : state_(std::make_unique<State>()) {}

// Defined here because unique_ptr needs the complete State to delete it.
ConversionComponent::~ConversionComponent() = default;

void ConversionComponent::SetMp3Format(int kbps, int channels, int frequencyHz, int quality, int vbrMaxKbps,
                                       int vbrQuality) {
    state_->mp3 = {kbps, channels, frequencyHz, quality, vbrMaxKbps, vbrQuality};
    state_->mp3Text = mp3FormatText(state_->mp3);
}

void ConversionComponent::SetG726Rate(int rateCode) { state_->g726RateCode = rateCode; }

std::string ConversionComponent::Mp3FormatText() const { return state_->mp3Text; }

std::string ConversionComponent::G726FormatText() const { return describeG726Format(state_->g726RateCode); }

ConversionError ConversionComponent::ConvertFileToMp3(const std::string& input, const std::string& output) {
    // An abort asked for before this conversion began belongs to an earlier one.
    state_->abort.store(false);
    ConversionRequest request{input,        output,        state_->mp3, state_->g726RateCode,
                              std::nullopt, StartPosition, EndPosition};
    if (InformationEnabled)
        request.tags = Id3Fields{Title, Artist, Album, Year, Genre, Comment};
    ConversionError error = runConversion(request, ConvertBlock, state_->abort);
    // The event is raised for an abort too, and before the caller gets the returned error.
    if (error && Error)
        Error(error.number);
    return error;
}

void ConversionComponent::AbortConversion() { state_->abort.store(true); }

}  // namespace soundshift

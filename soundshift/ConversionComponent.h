// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conversion component of SoundShift: it turns the player's voice files (headerless
// CCITT G.726 ADPCM code words, 8000 Hz mono, in the RFC 3551 bit order, at the rate the
// settings name) into MP3 files with the MP3 format and the tags it was given. Plain C++,
// no widgets: the converter window and playerdesk-cli both use it.
//
// Its operations and events are those the converter's form relies on: SetMp3Format,
// SetG726Rate, Mp3FormatText, G726FormatText, the tag and position properties,
// ConvertFileToMp3 with the ConvertBlock progress event and the Error event, and
// AbortConversion.

#include <functional>
#include <memory>
#include <string>

namespace soundshift {

// Error numbers ConvertFileToMp3 reports; 0 is none.
enum ErrorNumber : int {
    NoError = 0,
    ErrorUserInterrupt = 18,   // AbortConversion stopped it
    ErrorFileNotFound = 53,    // the input does not exist
    ErrorFileExists = 58,      // the output exists already; it is never replaced
    ErrorPathAccess = 75,      // the input cannot be read or the output cannot be written
    ErrorInvalidFormat = 321,  // not something the decoder or the encoder can take
};

struct ConversionError {
    int number = NoError;
    std::string description;
    explicit operator bool() const { return number != NoError; }
};

// G.726 rate codes of the settings.
enum G726RateCode : int { G726Rate16 = 1, G726Rate24 = 2, G726Rate32 = 3, G726Rate40 = 4 };

class ConversionComponent {
public:
    ConversionComponent();
    ~ConversionComponent();
    ConversionComponent(const ConversionComponent&) = delete;
    ConversionComponent& operator=(const ConversionComponent&) = delete;

    // The MP3 format of the following conversions: bit rate in kbit/s, 1 or 2 channels
    // (stereo carries the voice on both), sample rate in Hz, quality 1 (fast) to 3 (best),
    // the highest bit rate of a variable bit rate (0: constant bit rate) and its quality.
    void SetMp3Format(int kbps, int channels, int frequencyHz, int quality, int vbrMaxKbps, int vbrQuality);
    // The rate the following conversions decode at: G726Rate16 to G726Rate40.
    void SetG726Rate(int rateCode);
    // What the encoder actually uses (it may change a bit rate the sample rate cannot
    // carry), e.g. "MPEG-1 Layer III, 44100 Hz, joint stereo, 32 kbit/s CBR"; and the input's
    // format, e.g. "G.726 32 kbit/s, 8000 Hz mono".
    std::string Mp3FormatText() const;
    std::string G726FormatText() const;

    // ID3 tags, written only while InformationEnabled is true. Genre: 0 to 147 (another
    // number: none).
    std::string Title;
    std::string Artist;
    std::string Album;
    int Year = 0;
    int Genre = 12;
    std::string Comment;
    bool InformationEnabled = false;

    // The part of the input converted, in percent of its length (0 to 100).
    double StartPosition = 0;
    double EndPosition = 100;

    // Raised during ConvertFileToMp3, on the calling thread, with the progress in percent
    // (0 to 100); the handler may call AbortConversion.
    std::function<void(int percent)> ConvertBlock;
    // Raised when the component meets an error, with its number.
    std::function<void(int code)> Error;

    // Converts the voice file at `input` into an MP3 file at `output` with the current
    // settings; returns when done. The output appears whole or not at all: it is written
    // beside its place and moved there only when complete, and never over an existing file.
    // A failure (and an abort: ErrorUserInterrupt) leaves no output.
    ConversionError ConvertFileToMp3(const std::string& input, const std::string& output);
    // Stops a conversion that is running (from a ConvertBlock handler, or another thread).
    void AbortConversion();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace soundshift

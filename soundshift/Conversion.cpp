// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/Conversion.h"

#include "soundshift/ConversionErrors.h"
#include "soundshift/Mp3Encoder.h"
#include "soundshift/Mp3Stream.h"
#include "soundshift/OutputFile.h"
#include "soundshift/ProgressEvents.h"
#include "soundshift/VoiceFeed.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>

namespace soundshift {

namespace {

// Carries one conversion from its checks to the finished file. run() validates the settings, opens
// the input, refuses an existing output and writes the leading tag; encodeAll() then takes sample
// blocks from the feed, encodes them into bytes_ and appends those to the stream. Back in run(),
// the encoder is flushed, the stream finished and the trailing tag added, in that order, before
// commit() puts the output in place. Each failure returns early, ahead of the commit.
class Conversion {
public:
    Conversion(const ConversionRequest& request, const std::function<void(int)>& progress,
               const std::atomic<bool>& abort)
        : request_(request), progress_(progress), abort_(abort) {}

    ConversionError run();

private:
    ConversionError openInput(UniqueFd& file, VoicePart& part);
    ConversionError encodeAll(VoiceFeed& feed, Mp3Encoder& encoder, Mp3Stream& stream, std::uint64_t expected);
    ConversionError writeFailure(const OutputFile& output) const {
        return conversionError(ErrorPathAccess, pathAndCause(request_.output, output.error()));
    }
    // Relaxed order is enough because the flag announces no other data; it only has to be seen
    // eventually.
    bool aborted() const { return abort_.load(std::memory_order_relaxed); }

    // The request, the callback and the flag are references to the caller's objects, which must
    // outlive this one.
    const ConversionRequest& request_;
    const std::function<void(int)>& progress_;
    const std::atomic<bool>& abort_;
    std::vector<std::uint8_t> bytes_;  // encoded, not yet written
};

// On success `file` holds the open descriptor and `part` has at least one sample. The rate code
// must already be known to be valid, which run() checks first.
ConversionError Conversion::openInput(UniqueFd& file, VoicePart& part) {
    // Without blocking: a fifo under a voice file's name is refused below, not waited on.
    file = UniqueFd(::open(request_.input.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file) {
        // Copied at once, since later calls may overwrite errno.
        const int cause = errno;
        if (cause == ENOENT || cause == ENOTDIR)
            return conversionError(ErrorFileNotFound, request_.input);
        return conversionError(ErrorPathAccess, pathAndCause(request_.input, cause));
    }
    struct stat info {};
    // Asked of the descriptor, not the path, so type and size belong to the very file that will be
    // read even if the name is replaced meanwhile.
    if (::fstat(file.get(), &info) != 0)
        return conversionError(ErrorPathAccess, pathAndCause(request_.input, errno));
    if (!S_ISREG(info.st_mode))
        return conversionError(ErrorPathAccess, request_.input + ": not a file");
    part = voicePart(static_cast<std::uint64_t>(info.st_size), g726BitsPerCodeWord(request_.g726RateCode),
                     request_.startPercent, request_.endPercent);
    if (part.samples() == 0)
        return conversionError(
            ErrorInvalidFormat,
            request_.input + (info.st_size == 0 ? ": the file is empty" : ": the part to convert is empty"));
    return {};
}

ConversionError Conversion::run() {
    if (g726BitsPerCodeWord(request_.g726RateCode) == 0)
        return conversionError(ErrorInvalidFormat, describeG726Format(request_.g726RateCode));
    Mp3Encoder encoder(request_.mp3, request_.tags ? &*request_.tags : nullptr);
    if (!encoder.refusal().empty())
        return conversionError(ErrorInvalidFormat, encoder.refusal());

    UniqueFd input;
    VoicePart part;
    if (ConversionError error = openInput(input, part))
        return error;
    struct stat existing {};
    // lstat also finds a symbolic link whose target is missing, so such a name counts as taken.
    // This check spares a wasted conversion; a file that appears later is caught at commit().
    if (::lstat(request_.output.c_str(), &existing) == 0)
        return conversionError(ErrorFileExists, request_.output);
    OutputFile output(request_.output);
    if (output.error() != 0)
        return conversionError(ErrorPathAccess, pathAndCause(request_.output, output.error()));

    // The ID3v2 tag first, then the MP3 stream, which starts with its tag frame.
    const std::vector<std::uint8_t> leading = encoder.leadingTag();
    if (!output.append(leading.data(), leading.size()))
        return writeFailure(output);
    Mp3Stream stream(output, encoder, leading.size());

    const int outputHz = encoder.used().frequencyHz;
    // The expected count is in samples at the encoder's actual output rate, the unit encodeAll()
    // counts in. From 8000 Hz to 44100 Hz, 80000 samples become 441000, and a single one gives
    // 5.5125, rounded up to 6.
    const auto expected =
        static_cast<std::uint64_t>(std::ceil(static_cast<double>(part.samples()) * outputHz / VoiceSampleRate));
    {
        // The feed takes over the input descriptor, and the inner scope ends both before the
        // encoder is flushed.
        VoiceFeed feed(VoiceSource(std::move(input), request_.g726RateCode, part, outputHz), abort_);
        if (ConversionError error = encodeAll(feed, encoder, stream, expected))
            return error;
    }

    // Still holds the last block's bytes, which encodeAll() has already written.
    bytes_.clear();
    if (!encoder.flush(bytes_))
        return conversionError(ErrorInvalidFormat, "the MP3 encoder failed");
    if (!stream.append(bytes_) || !stream.finish())
        return writeFailure(output);
    const std::vector<std::uint8_t> trailing = encoder.trailingTag();
    if (!output.append(trailing.data(), trailing.size()))
        return writeFailure(output);

    ProgressEvents(progress_, expected).complete();
    // The progress handler may request an abort even at completion, so the flag is read once more,
    // while the output is not yet in place.
    if (aborted())
        return conversionError(ErrorUserInterrupt);
    // Zero means success; anything else is an errno value, with EEXIST reported just as the early
    // check does.
    if (const int cause = output.commit()) {
        if (cause == EEXIST)
            return conversionError(ErrorFileExists, request_.output);
        return conversionError(ErrorPathAccess, pathAndCause(request_.output, cause));
    }
    return {};
}

ConversionError Conversion::encodeAll(VoiceFeed& feed, Mp3Encoder& encoder, Mp3Stream& stream, std::uint64_t expected) {
    ProgressEvents events(progress_, expected);
    std::uint64_t encoded = 0;
    events.report(encoded);
    for (;;) {
        if (aborted())
            return conversionError(ErrorUserInterrupt);
        // Waits no longer than until the next progress event is due. Without a block by then, the
        // loop reports the unchanged count and checks for an abort again, so slow input holds up
        // neither.
        std::optional<VoiceBlock> block = feed.next(events.untilDue());
        if (!block) {
            events.report(encoded);
            continue;
        }
        switch (block->step) {
        case VoiceSource::Step::ReadFailed:
            return conversionError(ErrorPathAccess, pathAndCause(request_.input, block->readError));
        case VoiceSource::Step::ResampleFailed: return conversionError(ErrorInvalidFormat, "the resampler failed");
        // The End step may still bring samples, so it is encoded and written like any other block,
        // and the loop returns only afterwards.
        case VoiceSource::Step::Block:
        case VoiceSource::Step::End: break;
        }
        bytes_.clear();
        if (!encoder.encode(block->samples.data(), block->samples.size(), bytes_))
            return conversionError(ErrorInvalidFormat, "the MP3 encoder failed");
        if (!stream.append(bytes_))
            return writeFailure(stream.output());
        encoded += block->samples.size();
        events.report(encoded);
        if (block->step == VoiceSource::Step::End)
            return {};
    }
}

}  // namespace

ConversionError runConversion(const ConversionRequest& request, const std::function<void(int)>& progress,
                              const std::atomic<bool>& abort) {
    return Conversion(request, progress, abort).run();
}

}  // namespace soundshift

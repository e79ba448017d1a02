// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ConvertCommand.h"

#include "cli/ConvertBatch.h"
#include "cli/ConvertPlan.h"
#include "cli/ExitStatus.h"
#include "cli/Interrupts.h"
#include "cli/PrintableText.h"
#include "cli/TerminalFrame.h"
#include "cli/TransferSummary.h"
#include "soundshift/ConversionComponent.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

namespace cli {

using playerfiles::ProgressCode;

namespace {

// Converts the voice files that the plan accepts to MP3 and reports on every file named.
// planConversions sorts out the refusals, a ConvertBatch runs the rest on worker threads, and the
// calling thread draws the progress and passes a cancel on until the workers are done. Results
// exist only for accepted files, so the closing report walks the plan and the results side by
// side.
constexpr int ConverterQuality = 2;  // normal, as the converter window converts
constexpr int VbrMaxKbps = 192;      // the converter window's highest variable bit rate
constexpr int ConstantBitRate = 0;
constexpr int ConstantBitRateQuality = 5;
constexpr int KbpsPerRateCode = 8;  // G.726 rate codes 1 to 4 are 16 to 40 kbit/s
constexpr auto WatchPeriod = std::chrono::milliseconds(50);
constexpr int NoGenre = -1;

void setFormat(soundshift::ConversionComponent& component, const CliOptions& options) {
    // 16 kbit/s gives 16 / 8 - 1 = 1, and 40 gives 40 / 8 - 1 = 4.
    component.SetG726Rate(options.g726RateKbps / KbpsPerRateCode - 1);
    // Tests whether a quality was given, not its value: 0 is the best quality and must still
    // select a variable bit rate.
    if (options.vbrQuality)
        component.SetMp3Format(options.mp3Kbps, options.channels, options.sampleRateHz, ConverterQuality, VbrMaxKbps,
                               *options.vbrQuality);
    else
        component.SetMp3Format(options.mp3Kbps, options.channels, options.sampleRateHz, ConverterQuality,
                               ConstantBitRate, ConstantBitRateQuality);
}

void setTags(soundshift::ConversionComponent& component, const CliOptions& options) {
    // One given tag is enough, even an empty text, since presence is what counts. The tags not
    // given then get neutral values; for the genre that is -1, because 0 is a real ID3 genre.
    component.InformationEnabled =
        options.title || options.artist || options.album || options.comment || options.year || options.genre;
    component.Title = options.title.value_or("");
    component.Artist = options.artist.value_or("");
    component.Album = options.album.value_or("");
    component.Comment = options.comment.value_or("");
    component.Year = options.year.value_or(0);
    component.Genre = options.genre.value_or(NoGenre);
}

// hardware_concurrency() may return 0 when the number of cores is unknown; one worker is the
// least.
int defaultJobs() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

// The progress bar of the whole batch, in bytes of voice data, with the names of the files
// being converted.
void showProgress(TerminalFrame& ui, const ConvertBatch& batch, const std::vector<BatchFile>& files,
                  std::chrono::steady_clock::time_point start) {
    std::string names;
    for (std::size_t index : batch.inFlight())
        names += (names.empty() ? "" : ", ") + std::filesystem::path(files[index].input).filename().string();
    ui.progressFileName(names);
    // Shows the file in progress, not the number done: with 3 files it starts at 1, and the limit
    // keeps it at 3 instead of 4 when all are done.
    ui.progressDialogMessage(ProgressCode::FileNumber,
                             static_cast<long>(std::min(batch.filesDone() + 1, files.size())));
    // Read once, so that rate, remaining time and position agree while the workers go on counting.
    const std::uint64_t done = batch.doneBytes();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double bytesPerSecond = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    // In tenths of a KB per second: 51200 bytes per second gives 500. The rate is 0 until
    // something is converted, and the remaining time is then sent as 0 to avoid dividing by it.
    ui.progressDialogMessage(ProgressCode::Rate, static_cast<long>(bytesPerSecond / 1024 * 10));
    ui.progressDialogMessage(
        ProgressCode::Remaining,
        bytesPerSecond > 0 ? static_cast<long>(static_cast<double>(batch.totalBytes() - done) / bytesPerSecond) : 0);
    ui.progressDialogMessage(ProgressCode::TotalPos, static_cast<long>(done));
}

}  // namespace

int runConvert(const CliOptions& options) {
    const std::vector<PlannedVoiceFile> plan = planConversions(options.args, options.outputDir);
    std::vector<BatchFile> files;
    for (const PlannedVoiceFile& file : plan)
        if (file.refusal.empty())
            files.push_back({file.given, file.output, file.size});

    // Holds `options` by reference, which lasts as long as this function and so outlives the
    // batch.
    const ConvertBatch::Setup setup = [&options](soundshift::ConversionComponent& component) {
        setFormat(component, options);
        setTags(component, options);
    };
    if (!files.empty()) {
        // This component converts nothing; it is set up like the workers' own only to word the two
        // formats.
        soundshift::ConversionComponent formats;
        setup(formats);
        std::cerr << "converting " << formats.G726FormatText() << " to " << formats.Mp3FormatText() << std::endl;
    }

    TerminalFrame ui;
    int cancel = 0;
    ui.setCancelFlag(&cancel);
    std::vector<std::optional<soundshift::ConversionError>> results;
    {
        // Made before the batch and so destroyed after it: the signal handlers stay in place until
        // the workers are joined.
        InterruptGuard guard(InterruptMode::Cancel);
        ui.createProgressDialog();
        ui.progressDialogMessage(ProgressCode::FileCount, static_cast<long>(files.size()));
        ConvertBatch batch(files, options.jobs > 0 ? options.jobs : defaultJobs(), setup);
        ui.progressDialogMessage(ProgressCode::TotalRange, static_cast<long>(batch.totalBytes()));
        const auto start = std::chrono::steady_clock::now();
        while (!batch.finished()) {
            showProgress(ui, batch, files, start);
            ui.pumpMessages();  // a signal sets the cancel flag
            // The loop does not end here but repeats the abort every 50 ms until finished() holds,
            // as a worker just beginning a file can miss a single call.
            if (cancel || InterruptGuard::cancelRequested())
                batch.abort();
            std::this_thread::sleep_for(WatchPeriod);
        }
        // Copied out, because the batch ends with this block and the report below still needs the
        // results.
        results = batch.wait();
        showProgress(ui, batch, files, start);
        // A cancel counts even if it came too late to stop a file. So does a file that never
        // started or ended with an error: the bar then finishes as incomplete.
        bool allDone = !cancel && !InterruptGuard::cancelRequested();
        for (const auto& result : results)
            allDone = allDone && result && !*result;
        ui.finishProgress(allDone);
    }

    // Every file in the order named, each failure once with its cause.
    TransferSummary summary("converted");
    std::size_t converted = 0;
    for (const PlannedVoiceFile& file : plan) {
        if (!file.refusal.empty()) {
            summary.skipped(file.given, file.refusal);
            continue;
        }
        // The index moves only for accepted files, whatever their outcome. With A accepted, B
        // refused and C accepted, A reads results[0] and C reads results[1].
        const std::optional<soundshift::ConversionError>& result = results[converted++];
        // Must come first, since the other branches read through the result. ErrorFileExists
        // further down means an output that turned up after the plan found its path free, so it
        // gets the plan's wording.
        if (!result)
            summary.notCopied(file.given, "(cancelled)");
        else if (result->number == soundshift::NoError)
            summary.copied(file.given);
        else if (result->number == soundshift::ErrorUserInterrupt)
            summary.failed(file.given, "cancelled");
        else if (result->number == soundshift::ErrorFileExists)
            summary.skipped(file.given, outputExists(file.output));
        else
            summary.failed(file.given, result->description);
    }
    std::cerr << printable(summary.text()) << std::endl;
    // A caught signal decides the status before the files do: SIGINT (2) gives 130.
    if (const int signal = InterruptGuard::caughtSignal())
        return exitAfterSignal(signal);
    return summary.everyFileCopied() ? ExitOk : ExitFailed;
}

}  // namespace cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ConvertCommand.h"

#include "cli/ExitStatus.h"
#include "cli/Interrupts.h"
#include "cli/PrintableText.h"
#include "cli/TerminalFrame.h"
#include "cli/TransferSummary.h"
#include "soundshift/ConversionComponent.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace cli {

namespace fs = std::filesystem;
using playerfiles::ProgressCode;

namespace {

constexpr char VoiceEnding[] = ".g726";
constexpr char Mp3Ending[] = ".mp3";
constexpr int ConverterQuality = 2;  // normal, as the converter window converts
constexpr int VbrMaxKbps = 192;      // the converter window's highest variable bit rate
constexpr int ConstantBitRate = 0;
constexpr int ConstantBitRateQuality = 5;
constexpr int KbpsPerRateCode = 8;  // G.726 rate codes 1 to 4 are 16 to 40 kbit/s

struct VoiceFile {
    std::string given;
    std::string output;
    std::uint64_t size = 0;
};

std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// Why `given` cannot be converted, or empty.
std::string refusal(const std::string& given, VoiceFile& file) {
    std::error_code ec;
    const fs::path path(given);
    if (lowerAscii(path.filename().string()).find(VoiceEnding) == std::string::npos)
        return "is not a voice file (.g726)";
    if (!fs::exists(path, ec))
        return "does not exist";
    if (!fs::is_regular_file(path, ec))
        return "is not a regular file";
    if (::access(given.c_str(), R_OK) != 0)
        return std::string("cannot be read: ") + std::strerror(errno);
    file = {given, given + Mp3Ending, static_cast<std::uint64_t>(fs::file_size(path, ec))};
    if (fs::symlink_status(file.output, ec).type() != fs::file_type::not_found)
        return "output " + file.output + " exists";
    return {};
}

// The progress bar of the whole batch, in bytes of voice data.
class BatchProgress {
public:
    BatchProgress(TerminalFrame& ui, const std::vector<VoiceFile>& files) : ui_(ui) {
        std::uint64_t total = 0;
        for (const VoiceFile& f : files)
            total += f.size;
        ui_.createProgressDialog();
        ui_.progressDialogMessage(ProgressCode::FileCount, static_cast<long>(files.size()));
        ui_.progressDialogMessage(ProgressCode::TotalRange, static_cast<long>(total));
        start_ = std::chrono::steady_clock::now();
        total_ = total;
    }

    void beginFile(int number, const VoiceFile& file) {
        size_ = file.size;
        ui_.progressFileName(fs::path(file.given).filename().string());
        ui_.progressDialogMessage(ProgressCode::FileNumber, number);
    }
    void percent(int percent) {
        const std::uint64_t done = before_ + size_ * static_cast<std::uint64_t>(percent) / 100;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const double bytesPerSecond = seconds > 0 ? static_cast<double>(done) / seconds : 0;
        ui_.progressDialogMessage(ProgressCode::Rate, static_cast<long>(bytesPerSecond / 1024 * 10));
        ui_.progressDialogMessage(
            ProgressCode::Remaining,
            bytesPerSecond > 0 ? static_cast<long>(static_cast<double>(total_ - done) / bytesPerSecond) : 0);
        ui_.progressDialogMessage(ProgressCode::TotalPos, static_cast<long>(done));
    }
    void endFile() { before_ += size_; }

private:
    TerminalFrame& ui_;
    std::chrono::steady_clock::time_point start_;
    std::uint64_t total_ = 0;
    std::uint64_t before_ = 0;
    std::uint64_t size_ = 0;
};

void setFormat(soundshift::ConversionComponent& component, const CliOptions& options) {
    component.SetG726Rate(options.g726RateKbps / KbpsPerRateCode - 1);
    if (options.vbrQuality)
        component.SetMp3Format(options.mp3Kbps, options.channels, options.sampleRateHz, ConverterQuality, VbrMaxKbps,
                               *options.vbrQuality);
    else
        component.SetMp3Format(options.mp3Kbps, options.channels, options.sampleRateHz, ConverterQuality,
                               ConstantBitRate, ConstantBitRateQuality);
}

}  // namespace

int runConvert(const CliOptions& options) {
    soundshift::ConversionComponent component;
    setFormat(component, options);
    TransferSummary summary("converted");
    std::vector<VoiceFile> files;
    for (const std::string& given : options.args) {
        VoiceFile file;
        if (const std::string why = refusal(given, file); !why.empty())
            summary.skipped(given, why);
        else
            files.push_back(file);
    }
    if (!files.empty())
        std::cerr << "converting " << component.G726FormatText() << " to " << component.Mp3FormatText() << std::endl;

    TerminalFrame ui;
    int cancel = 0;
    ui.setCancelFlag(&cancel);
    bool allDone = true;
    {
        InterruptGuard guard(InterruptMode::Cancel);
        BatchProgress progress(ui, files);
        component.ConvertBlock = [&](int percent) {
            progress.percent(percent);
            ui.pumpMessages();  // a signal sets the cancel flag
            if (cancel)
                component.AbortConversion();
        };
        for (std::size_t i = 0; i < files.size(); ++i) {
            const VoiceFile& file = files[i];
            if (cancel || InterruptGuard::cancelRequested()) {
                summary.notCopied(file.given, "(cancelled)");
                continue;
            }
            progress.beginFile(static_cast<int>(i) + 1, file);
            const soundshift::ConversionError error = component.ConvertFileToMp3(file.given, file.output);
            progress.endFile();
            switch (error.number) {
            case soundshift::NoError: summary.copied(file.given); continue;
            case soundshift::ErrorUserInterrupt: summary.failed(file.given, "cancelled"); break;
            case soundshift::ErrorFileExists: summary.skipped(file.given, "output " + file.output + " exists"); break;
            default:
                ui.finishProgress(false);
                std::cerr << "error: " << printable(file.given) << ": " << error.number << " "
                          << printable(error.description) << std::endl;
                summary.failed(file.given, error.description);
                break;
            }
            allDone = false;
        }
        ui.finishProgress(allDone && !cancel);
    }
    std::cerr << printable(summary.text()) << std::endl;
    if (const int signal = InterruptGuard::caughtSignal())
        return exitAfterSignal(signal);
    return summary.everyFileCopied() ? ExitOk : ExitFailed;
}

}  // namespace cli

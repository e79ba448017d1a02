// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conversions of a batch, several at once: each worker has a conversion component of its
// own (its own decoder, resampler and encoder state) and takes the next file when it is done
// with one. The caller's thread watches: it reads the progress, stops every worker on a
// cancel, and gets the results in the order of the files.

#include "soundshift/ConversionComponent.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace cli {

struct BatchFile {
    std::string input;
    std::string output;
    std::uint64_t size = 0;  // bytes of voice data
};

class ConvertBatch {
public:
    // Sets a worker's component up (formats, tags) before its first file.
    using Setup = std::function<void(soundshift::ConversionComponent&)>;

    // Starts `workers` workers (at least one, at most one per file).
    ConvertBatch(std::vector<BatchFile> files, int workers, const Setup& setup);
    // Stops and joins the workers.
    ~ConvertBatch();
    ConvertBatch(const ConvertBatch&) = delete;
    ConvertBatch& operator=(const ConvertBatch&) = delete;

    bool finished() const { return running_.load() == 0; }
    // Bytes of voice converted: the files done and the parts of those being converted.
    std::uint64_t doneBytes() const;
    std::uint64_t totalBytes() const { return totalBytes_; }
    // The files being converted now, by their place in the batch.
    std::vector<std::size_t> inFlight() const;
    std::size_t filesDone() const { return filesDone_.load(); }
    // Stops the conversions that run (they leave no output) and starts no other. A file that
    // a worker was just beginning may start after it, so a caller calls this until finished().
    void abort();
    // Waits for the workers; then each file's outcome: none when it never started.
    const std::vector<std::optional<soundshift::ConversionError>>& wait();

private:
    struct Worker {
        soundshift::ConversionComponent component;
        std::atomic<long> current{-1};  // the file in hand, or -1
        std::atomic<int> percent{0};
        std::thread thread;
    };
    void work(Worker& worker);

    std::vector<BatchFile> files_;
    std::vector<std::optional<soundshift::ConversionError>> results_;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::uint64_t totalBytes_ = 0;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> filesDone_{0};
    std::atomic<std::uint64_t> finishedBytes_{0};
    std::atomic<int> running_{0};
    std::atomic<bool> aborted_{false};
};

}  // namespace cli

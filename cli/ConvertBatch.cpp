// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ConvertBatch.h"

#include <algorithm>

namespace cli {

namespace {

// Shares a list of files among threads through one atomic index and gathers the outcomes by file
// position. The constructor fills the totals and all workers before it starts a thread; from then
// on the watching thread and the workers meet only in atomics. The results are plain memory, to be
// read through wait(), which joins the threads first.
constexpr int FullPercent = 100;

}  // namespace

ConvertBatch::ConvertBatch(std::vector<BatchFile> files, int workers, const Setup& setup)
    : files_(std::move(files)), results_(files_.size()) {
    for (const BatchFile& file : files_)
        totalBytes_ += file.size;
    // With 3 files, 8 workers become 3 and 0 become 1. The inner max keeps the upper bound at 1
    // for an empty list, since clamp needs low <= high.
    const auto count = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(workers, 1)), 1,
                                               std::max<std::size_t>(files_.size(), 1));
    if (files_.empty())
        return;
    for (std::size_t i = 0; i < count; ++i) {
        auto worker = std::make_unique<Worker>();
        if (setup)
            setup(worker->component);
        Worker* self = worker.get();
        // The raw pointer stays good after the move below: only the unique_ptr moves, not the
        // Worker it owns.
        worker->component.ConvertBlock = [self](int percent) { self->percent.store(percent); };
        workers_.push_back(std::move(worker));
    }
    // Set before the first thread starts; a quick worker could otherwise count down from 0 and
    // finished() would be wrong.
    running_.store(static_cast<int>(workers_.size()));
    for (auto& worker : workers_)
        worker->thread = std::thread([this, self = worker.get()] { work(*self); });
}

ConvertBatch::~ConvertBatch() {
    aborted_.store(true);
    for (auto& worker : workers_) {
        worker->component.AbortConversion();
        if (worker->thread.joinable())
            worker->thread.join();
    }
}

void ConvertBatch::work(Worker& worker) {
    for (;;) {
        if (aborted_.load())
            break;
        const std::size_t index = next_.fetch_add(1);
        if (index >= files_.size())
            break;
        // Cleared before `current` names the new file, so the last file's 100 percent is not
        // credited to it.
        worker.percent.store(0);
        worker.current.store(static_cast<long>(index));
        const BatchFile& file = files_[index];
        results_[index] = worker.component.ConvertFileToMp3(file.input, file.output);
        // Added before `current` goes back to -1, so a reader in between may count this file
        // twice; doneBytes caps its sum at the total for that reason.
        finishedBytes_.fetch_add(file.size);
        filesDone_.fetch_add(1);
        worker.current.store(-1);
    }
    running_.fetch_sub(1);
}

std::uint64_t ConvertBatch::doneBytes() const {
    std::uint64_t done = finishedBytes_.load();
    for (const auto& worker : workers_) {
        // A 1000-byte file at 40 percent adds 400 bytes.
        const long current = worker->current.load();
        if (current >= 0)
            done += files_[static_cast<std::size_t>(current)].size *
                    static_cast<std::uint64_t>(worker->percent.load()) / FullPercent;
    }
    return std::min(done, totalBytes_);
}

std::vector<std::size_t> ConvertBatch::inFlight() const {
    std::vector<std::size_t> files;
    for (const auto& worker : workers_)
        if (const long current = worker->current.load(); current >= 0)
            files.push_back(static_cast<std::size_t>(current));
    std::sort(files.begin(), files.end());
    return files;
}

void ConvertBatch::abort() {
    aborted_.store(true);
    for (auto& worker : workers_)
        worker->component.AbortConversion();
}

const std::vector<std::optional<soundshift::ConversionError>>& ConvertBatch::wait() {
    for (auto& worker : workers_)
        if (worker->thread.joinable())
            worker->thread.join();
    return results_;
}

}  // namespace cli

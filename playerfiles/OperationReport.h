// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the last player operation came to, for callers that act on it instead of reading
// status-pane words: the outcome with its reason and, for the transfers, each file's
// result with the reason it was skipped or failed. The operation fills it as it runs and
// says how it ended on every way out; the 1/0 results of the operations stay as they are.

#include <string>
#include <utility>
#include <vector>

namespace playerfiles {

enum class Outcome { Completed, Cancelled, Failed };
enum class FileResult { Done, Skipped, Failed, Cancelled };

struct FileReport {
    std::string name;  // as the user knows it: the PC name of a download, the player name of an upload
    FileResult result = FileResult::Done;
    std::string reason;  // why it was skipped or failed; empty when done
};

struct OperationReport {
    static constexpr const char* NoOutcome = "the operation ended without an outcome";

    Outcome outcome = Outcome::Completed;
    std::string reason;  // why the operation failed or stopped early
    std::vector<FileReport> files;

    // Until the operation says how it ended it counts as failed, so that a way out that
    // forgot to say can never pass for a success.
    void begin() {
        *this = OperationReport{};
        fail(NoOutcome);
    }
    // Whether the operation has said how it ended since begin().
    bool ended() const { return outcome != Outcome::Failed || reason != NoOutcome; }
    void complete() {
        outcome = Outcome::Completed;
        reason.clear();
    }
    void cancel(std::string why) {
        outcome = Outcome::Cancelled;
        reason = std::move(why);
    }
    void fail(std::string why) {
        outcome = Outcome::Failed;
        reason = std::move(why);
    }
    void file(std::string name, FileResult result, std::string why = {}) {
        files.push_back({std::move(name), result, std::move(why)});
    }
};

}  // namespace playerfiles

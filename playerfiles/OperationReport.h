#pragma once
// What the last player operation came to, for callers that act on it instead of reading
// status-pane words: the outcome with its reason and, for the transfers, each file's
// result with the reason it was skipped or failed. The operation fills it as it runs; the
// 1/0 results of the operations stay as they are.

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
    Outcome outcome = Outcome::Completed;
    std::string reason;  // why the operation failed or stopped early
    std::vector<FileReport> files;

    void begin() { *this = OperationReport{}; }
    void fail(std::string why) {
        outcome = Outcome::Failed;
        reason = std::move(why);
    }
    void file(std::string name, FileResult result, std::string why = {}) {
        files.push_back({std::move(name), result, std::move(why)});
    }
};

}  // namespace playerfiles

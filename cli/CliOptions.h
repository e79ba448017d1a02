#pragma once
// The command line of playerdesk-cli:
//   playerdesk-cli [--device PATH] [--card] info | ls | rm NAME... | format [--yes]
//                  | put FILE... | get NAME... [--to DIR] [--overwrite | --no-overwrite]

#include <optional>
#include <string>
#include <vector>

namespace cli {

struct CliOptions {
    std::string device;             // empty: the default device path
    bool card = false;              // work on the external card
    std::string command;
    std::vector<std::string> args;  // names or files
    bool yes = false;               // format without asking
    std::string toDir;              // get: the target folder (empty: current folder)
    std::optional<bool> overwrite;  // get: answer to the overwrite question
};

// Parses argv; on a usage error returns nothing and sets `error`.
std::optional<CliOptions> parseCliOptions(const std::vector<std::string>& argv, std::string& error);

const char* usageText();

}  // namespace cli

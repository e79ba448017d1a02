// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of playerdesk-cli:
//   playerdesk-cli [--device PATH] [--card] COMMAND ...
// with the commands info [--json], ls [-l] [--json], rm NAME..., format [--yes],
// put FILE..., get NAME... [--to DIR] [--overwrite | --no-overwrite],
// convert FILE... [--g726-rate 16|24|32|40] [--bitrate K] [--samplerate HZ] [--channels 1|2] [--vbr Q].
// The global options may also follow the command.

#include <optional>
#include <string>
#include <vector>

namespace cli {

struct CliOptions {
    std::string device;  // empty: the default device path
    bool card = false;   // work on the external card
    std::string command;
    std::vector<std::string> args;  // names or files, in the order given
    bool yes = false;               // format without asking
    bool json = false;              // info, ls: JSON for programs
    bool longListing = false;       // ls: size and type texts and the capacity
    std::string toDir;              // get: the target folder (empty: current folder)
    std::optional<bool> overwrite;  // get: answer to the overwrite question
    // convert: the voice files' G.726 rate and the MP3 format (the converter's start values).
    int g726RateKbps = 32;
    int mp3Kbps = 32;
    int sampleRateHz = 44100;
    int channels = 2;
    std::optional<int> vbrQuality;  // a variable bit rate of this quality (0 best to 9)
    int jobs = 0;                   // conversions at once; 0: one per core
    std::string outputDir;          // where the MP3 files go (empty: beside each voice file)
    // The ID3 tags every MP3 file of the batch gets; none unless one is given.
    std::optional<std::string> title, artist, album, comment;
    std::optional<int> year, genre;
};

// What a command line asks for: a command to run, or text to print and the status to end
// with (0 after --help or --version, 2 after a usage error).
struct ParsedCommandLine {
    std::optional<CliOptions> options;
    std::string out;  // for standard output
    std::string err;  // for standard error
    int status = 0;
};

// `args` without the program name.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

}  // namespace cli

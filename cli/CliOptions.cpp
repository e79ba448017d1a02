// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliOptions.h"

#include "ProgramVersion.h"
#include "cli/ExitStatus.h"
#include "cli/PrintableText.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <sstream>

namespace cli {

namespace {

// Before a '--' such a name is read as an option.
constexpr const char* DashNamesNote =
    "Names and files that begin with '-' go after '--', as in: playerdesk-cli rm -- -x.mp3";

// This is only text for the help. When --device is not given, the parser leaves `o.device` at its
// starting value and works out none of these paths.
constexpr const char* DeviceHelp =
    "the player's device socket (default: $VEXLINK_DEVICE, else $XDG_RUNTIME_DIR/Vexlink0, else /tmp/Vexlink0-<uid>)";

// The MP3 bit rates and variable bit rate qualities the encoder has.
constexpr int MinMp3Kbps = 8;
constexpr int MaxMp3Kbps = 320;
// The scale runs backwards: 0 is the best quality and 9 the lowest, so the minimum here is the top
// quality.
constexpr int MinVbrQuality = 0;
constexpr int MaxVbrQuality = 9;
constexpr int MaxJobs = 64;
constexpr int MaxYear = 9999;
// The help text of --genre spells out 147 as well, so the two have to change together.
constexpr int LastGenre = 147;  // the ID3 genre list's last number

// What the parser fills that CliOptions keeps in another form.
struct RawFlags {
    // Two flags keep three cases apart: replace, keep, and neither given. A single bool could not
    // tell "neither" from --no-overwrite.
    bool overwrite = false;
    bool keep = false;
};

// Builds the parser with every option bound to `o` and `raw`; `o.command` and
// `o.overwrite` are set after parsing.
void describe(CLI::App& app, CliOptions& o, RawFlags& raw) {
    // The options hold references to the fields of `o` and `raw`, so both must stay alive and in
    // place until the parse is over. Defaults named in the help texts are not set here: an option
    // that is not given leaves its field as CliOptions made it.
    app.description(
        "Manages the files of the player from a terminal: the same operations as PlayerDesk.\n"
        "Exit status: 0 done, 1 failed or not everything done, 2 usage error, 3 no player answers,\n"
        "128 + the signal after Ctrl-C, SIGTERM or SIGHUP.");
    app.set_version_flag("--version", std::string("playerdesk-cli ") + PLAYERDESK_VERSION);
    // Exactly one command must be given. parseCommandLine relies on this when it takes the first
    // parsed command without checking for an empty list.
    app.require_subcommand(1, 1);
    app.fallthrough();  // --device and --card may also follow the command
    // For CLI11 an empty string from a check means the value is accepted, and other text is the
    // error. So `--device ""` ends as a usage error.
    app.add_option("--device", o.device, DeviceHelp)->type_name("PATH")->check([](const std::string& path) {
        return path.empty() ? std::string("the device path is empty") : std::string();
    });
    app.add_flag("--card", o.card, "work on the memory card instead of the internal memory");

    CLI::App* info = app.add_subcommand("info", "identify the player, show its memories and the capacity");
    // info and ls bind the same `o.json`, just as rm, put, get and convert share `o.args`. They
    // cannot clash, since one command line holds one command.
    info->add_flag("--json", o.json, "print JSON for programs");

    CLI::App* ls = app.add_subcommand("ls", "list the files of the memory: name and size in bytes, one a line");
    ls->add_flag("-l,--long", o.longListing, "size and type texts and the capacity, as the window shows them");
    ls->add_flag("--json", o.json, "print JSON for programs");

    CLI::App* rm =
        app.add_subcommand("rm", "delete files from the player (nothing is deleted unless every name is found)");
    rm->add_option("NAME", o.args, "player file names (ASCII case ignored; a short name without its padding)")
        ->required();

    CLI::App* format = app.add_subcommand("format", "format the memory: every file on it is deleted");
    format->add_flag("-y,--yes", o.yes, "format without asking (needed without a terminal)");

    CLI::App* put = app.add_subcommand("put", "copy PC files to the player");
    put->add_option("FILE", o.args, "PC files; files the player cannot take are skipped with the reason")->required();

    CLI::App* get = app.add_subcommand("get", "copy player files to a PC folder");
    get->add_option("NAME", o.args, "player file names (ASCII case ignored; a short name without its padding)")
        ->required();
    get->add_option("--to", o.toDir, "the PC folder (default: the current folder)")->type_name("DIR");
    CLI::Option* overwrite = get->add_flag("--overwrite", raw.overwrite, "replace files that exist in the folder");
    CLI::Option* keep = get->add_flag("--no-overwrite", raw.keep,
                                      "keep files that exist in the folder (the default without a terminal)");
    // Giving both flags fails the parse, so after a successful one at most one of the two is true.
    overwrite->excludes(keep);

    CLI::App* convert = app.add_subcommand("convert", "convert voice recordings to MP3 files beside them (FILE.mp3)");
    // footer() replaces earlier text rather than adding to it. So convert appends the note about
    // names itself and is left out of the loop at the end.
    convert->footer(
        std::string("The voice files are the player's recordings: raw G.726 code words, 8000 Hz mono, packed\n"
                    "least significant bits first (as `ffmpeg -f g726le` writes them). A raw file carries no\n"
                    "header, so nothing can check that a file is one: another file converts to noise. Only\n"
                    "names that end in .g726 (any case) are taken.\n") +
        DashNamesNote);
    convert->add_option("FILE", o.args, "voice files (.g726)")->required();
    convert->add_option("--jobs,-j", o.jobs, "conversions at once (default: one per core)")
        ->check(CLI::Range(1, MaxJobs));
    // The folder must exist already at parse time, else it is a usage error. The --to of get has
    // no such check, so a missing folder passes the parser there.
    convert->add_option("--output-dir", o.outputDir, "write the MP3 files into DIR (default: beside each voice file)")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory);
    convert->add_option("--title", o.title, "ID3 title of every file")->type_name("TEXT");
    convert->add_option("--artist", o.artist, "ID3 artist")->type_name("TEXT");
    convert->add_option("--album", o.album, "ID3 album")->type_name("TEXT");
    convert->add_option("--year", o.year, "ID3 year")->check(CLI::Range(1, MaxYear));
    convert->add_option("--genre", o.genre, "ID3 genre number, 0 to 147")->check(CLI::Range(0, LastGenre));
    convert->add_option("--comment", o.comment, "ID3 comment")->type_name("TEXT");
    // Only the listed values pass: 24 is taken, while 20 is a usage error although it lies between
    // two of them.
    convert->add_option("--g726-rate", o.g726RateKbps, "the voice files' G.726 rate in kbit/s (default 32)")
        ->check(CLI::IsMember({16, 24, 32, 40}));
    convert->add_option("--bitrate", o.mp3Kbps, "MP3 bit rate in kbit/s (default 32)")
        ->check(CLI::Range(MinMp3Kbps, MaxMp3Kbps));
    convert->add_option("--samplerate", o.sampleRateHz, "MP3 sample rate in Hz (default 44100)")
        ->check(CLI::IsMember({8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}));
    convert->add_option("--channels", o.channels, "1 mono, 2 stereo (default 2)")->check(CLI::IsMember({1, 2}));
    convert->add_option("--vbr", o.vbrQuality, "variable bit rate of this quality, 0 best to 9 (up to 192 kbit/s)")
        ->type_name("Q")
        ->check(CLI::Range(MinVbrQuality, MaxVbrQuality));
    for (CLI::App* takesNames : {&app, rm, put, get})
        takesNames->footer(DashNamesNote);
}

// `argument` is an option of `app` or `command`: "--to", "--to=DIR", "-l", "-j4".
bool isOption(const CLI::App& app, const CLI::App& command, const std::string& argument) {
    // A long option is cut at its '=', a short one after its letter: "--to=DIR" gives "--to" and
    // "-j4" gives "-j". Without a '=' find returns npos, and substr keeps the whole argument.
    const bool longForm = argument.rfind("--", 0) == 0;
    const std::string name = longForm ? argument.substr(0, argument.find('=')) : argument.substr(0, 2);
    // The options of `app` count too, because --device and --card may follow the command.
    for (const CLI::App* owner : {&app, &command})
        for (const CLI::Option* option : owner->get_options())
            if (option->check_name(name))
                return true;
    return false;
}

// After a usage error of a command that takes names: a note for the first argument before
// any "--" that begins with '-' and is no option, which the parser took for an unknown
// option (its error then says a name is missing or the argument was not expected).
std::string dashNameNote(const CLI::App& app, const std::vector<std::string>& args) {
    // These are the commands the parser had reached before it failed. The list is empty when the
    // error came before any command was recognised.
    const std::vector<CLI::App*> commands = app.get_subcommands();
    if (commands.empty())
        return {};
    const CLI::App& command = *commands.front();
    // Commands without positional arguments, such as info or format, take no names, so the advice
    // about '--' would not fit them.
    if (command.get_options([](const CLI::Option* option) { return option->get_positional(); }).empty())
        return {};
    for (const std::string& argument : args) {
        if (argument == "--")
            break;
        // For `rm -x.mp3` the name looked up is "-x", which neither rm nor the program has, so the
        // note proposes `playerdesk-cli rm -- -x.mp3`. A lone "-" is passed over.
        if (argument.size() > 1 && argument.front() == '-' && !isOption(app, command, argument))
            return "note: " + printable(argument) + " was read as an option; names that begin with '-' go after " +
                   "'--': playerdesk-cli " + command.get_name() + " -- " + printable(argument) + "\n";
    }
    return {};
}

}  // namespace

// There are three ways out: a good command line fills `options`; --help and --version give text in
// `out` with ExitOk; a wrong one gives text in `err` with ExitUsage.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    CliOptions o;
    RawFlags raw;
    CLI::App app{"", "playerdesk-cli"};
    describe(app, o, raw);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // exit() does not end the process: it writes the message to these streams and returns a
        // code. CLI11 reports help and version as exceptions too, with code 0; its various error
        // codes all become ExitUsage.
        std::ostringstream out, err;
        const int code = app.exit(e, out, err);
        parsed.out = out.str();
        parsed.err = err.str();
        parsed.status = code == 0 ? ExitOk : ExitUsage;
        if (parsed.status == ExitUsage)
            parsed.err += dashNameNote(app, args);
        return parsed;
    }
    o.command = app.get_subcommands().front()->get_name();
    // With neither flag `o.overwrite` keeps its starting value, so it is set only by an explicit
    // choice: true for --overwrite, false for --no-overwrite.
    if (raw.overwrite || raw.keep)
        o.overwrite = raw.overwrite;
    parsed.options = o;
    return parsed;
}

}  // namespace cli

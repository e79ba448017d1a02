// SPDX-License-Identifier: GPL-3.0-or-later
#include "playersim/server/CommandLine.h"

#include "playersim/firmware/MemoryLimits.h"

#include <charconv>

namespace playersim {

// Kept by hand: an option added to parseArguments, or a verb added to runControlCommand, has to be
// entered here as well.
const char* const Usage =
    "Usage: playersim --dir DIR [OPTION]...\n"
    "  or:  playersim ctl [--device PATH] COMMAND [VALUE]\n"
    "The simulated player: keeps the player's two memories as FAT image files in DIR and\n"
    "answers on the device socket as the player does, until SIGINT or SIGTERM.\n"
    "\n"
    "Options:\n"
    "  --dir DIR                 the folder of the images internal.img and card.img, made\n"
    "                            when missing\n"
    "  --internal-size BYTES     the internal memory of a new image (default 128M)\n"
    "  --internal-cluster BYTES  its cluster size (default 16K)\n"
    "  --card-size BYTES         the memory card of a new image (default 64M)\n"
    "  --card-cluster BYTES      its cluster size (default 32K)\n"
    "  --no-card                 start with the card slot empty\n"
    "  --device PATH             the device socket to answer on\n"
    "  -h, --help                print this help and exit\n"
    "      --version             print the version and exit\n"
    "\n"
    "Commands of ctl, to a running playersim: pull, plug (the cable), eject, insert (the card),\n"
    "stall (stop answering), fail-nth N (fail the Nth request), corrupt KIND [VALUE] (KIND:\n"
    "wrong-v, cluster-exponent, read-n, many-records, short-data), status.\n"
    "\n"
    "Sizes in bytes, or with K, M or G. A memory is at most 4294967295 bytes (just under\n"
    "4G) with clusters of 4K, 8K, 16K, 32K or 64K; images already in DIR (or a card image\n"
    "at insert) outside these are refused. The images are locked while playersim runs: a\n"
    "second playersim on the same DIR refuses to start. The device path defaults to\n"
    "$VEXLINK_DEVICE, then $XDG_RUNTIME_DIR/Vexlink0, then /tmp/Vexlink0-<uid>.\n";

// Accepts digits and at most one unit letter: 16K gives 16 x 1024 = 16384, while 16KB, K, -1 and
// an empty text give nullopt. Zero is a valid result here, so callers that cannot use it must test
// for it.
std::optional<std::uint64_t> parseSize(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is not a digit and leaves p there, which is
    // where the unit letter is looked for. It takes no leading space or sign.
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p == text.data())
        return std::nullopt;
    std::uint64_t unit = 1;
    if (p != end) {
        if (end - p != 1)
            return std::nullopt;
        switch (*p) {
        case 'K':
        case 'k': unit = 1ull << 10; break;
        case 'M':
        case 'm': unit = 1ull << 20; break;
        case 'G':
        case 'g': unit = 1ull << 30; break;
        default: return std::nullopt;
        }
    }
    // Tested by division because the product itself would wrap. With G the largest number allowed
    // is 17179869183; one more would reach 2^64.
    if (value > (~0ull) / unit)
        return std::nullopt;
    return value * unit;
}

namespace {

// The empty Arguments has neither serve nor ctl nor a flag set, and that is how a caller
// recognises a failure. The text is dropped when error is null.
Arguments fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return {};
}

}  // namespace

// The first word decides the mode: help, version and ctl are recognised only there, and anything
// else is read as options for serving. A --help after other options is therefore refused as an
// unknown argument or one without its value.
Arguments parseArguments(const std::vector<std::string>& args, std::string* error) {
    Arguments result;
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        result.help = true;
        return result;
    }
    if (!args.empty() && args[0] == "--version") {
        result.version = true;
        return result;
    }
    if (!args.empty() && args[0] == "ctl") {
        CtlArguments ctl;
        std::size_t i = 1;
        // Recognised only directly after ctl; further on, --device is passed along as a word of
        // the command.
        if (i < args.size() && args[i] == "--device") {
            if (i + 1 >= args.size())
                return fail(error, "--device wants a path");
            ctl.devicePath = args[i + 1];
            i += 2;
        }
        // The words are not checked here beyond there being one, since the running player judges
        // them in runControlCommand.
        ctl.command.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
        if (ctl.command.empty())
            return fail(error, "ctl wants a command");
        result.ctl = ctl;
        return result;
    }

    ServeArguments serve;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The one option without a value, so it must be handled before the next word is claimed
        // below.
        if (a == "--no-card") {
            serve.options.cardInserted = false;
            continue;
        }
        // At the last word an unknown option and a known one lacking its value look the same,
        // hence the double message.
        if (i + 1 >= args.size())
            return fail(error, "unknown argument or missing value: " + a);
        // Takes the next word whatever it looks like, so --dir --no-card names a folder called
        // --no-card. When an option is repeated, the later value wins.
        const std::string& v = args[++i];
        if (a == "--dir") {
            serve.folder = v;
        } else if (a == "--device") {
            serve.devicePath = v;
        } else if (a == "--internal-size" || a == "--card-size") {
            const auto size = parseSize(v);
            // parseSize lets zero through, so it is refused here.
            if (!size || *size == 0)
                return fail(error, a + ": not a size: " + v);
            if (const auto why = imageSizeProblem(*size))
                return fail(error, a + ": " + *why + ", not " + v);
            (a == "--internal-size" ? serve.options.internal : serve.options.card).sizeBytes = *size;
        } else if (a == "--internal-cluster" || a == "--card-cluster") {
            const auto size = parseSize(v);
            if (!size)
                return fail(error, a + ": not a size: " + v);
            // Checked at the full 64 bits, before the cast below narrows the size to 32.
            if (const auto why = clusterSizeProblem(*size))
                return fail(error, a + ": " + *why + ", not " + v);
            (a == "--internal-cluster" ? serve.options.internal : serve.options.card).clusterBytes =
                static_cast<std::uint32_t>(*size);
        } else {
            return fail(error, "unknown argument: " + a);
        }
    }
    // Tested after the loop because --dir may stand anywhere among the options. An empty value
    // counts as missing.
    if (serve.folder.empty())
        return fail(error, "--dir DIR is required");
    result.serve = serve;
    return result;
}

}  // namespace playersim

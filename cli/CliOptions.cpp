#include "cli/CliOptions.h"

#include <set>

namespace cli {

const char* usageText() {
    return "usage: playerdesk-cli [--device PATH] [--card] COMMAND\n"
           "  info                      identify the player, show its memories and capacity\n"
           "  ls                        list the files of the selected memory\n"
           "  rm NAME...                delete files from the player\n"
           "  format [--yes]            format the selected memory\n"
           "  put FILE...               copy PC files to the player\n"
           "  get NAME... [--to DIR] [--overwrite | --no-overwrite]\n"
           "                            copy player files to a PC folder\n";
}

std::optional<CliOptions> parseCliOptions(const std::vector<std::string>& argv, std::string& error) {
    static const std::set<std::string> commands = {"info", "ls", "rm", "format", "put", "get"};
    CliOptions o;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (!optionsEnded && a.rfind("--", 0) == 0) {
            if (a == "--") {
                optionsEnded = true;
            } else if (a == "--device" || a == "--to") {
                if (i + 1 >= argv.size()) {
                    error = a + " needs a value";
                    return std::nullopt;
                }
                (a == "--device" ? o.device : o.toDir) = argv[++i];
            } else if (a == "--card") {
                o.card = true;
            } else if (a == "--yes") {
                o.yes = true;
            } else if (a == "--overwrite" || a == "--no-overwrite") {
                if (o.overwrite && *o.overwrite != (a == "--overwrite")) {
                    error = "--overwrite and --no-overwrite exclude each other";
                    return std::nullopt;
                }
                o.overwrite = a == "--overwrite";
            } else {
                error = "unknown option " + a;
                return std::nullopt;
            }
            continue;
        }
        if (o.command.empty())
            o.command = a;
        else
            o.args.push_back(a);
    }
    if (o.command.empty()) {
        error = "no command given";
        return std::nullopt;
    }
    if (!commands.count(o.command)) {
        error = "unknown command " + o.command;
        return std::nullopt;
    }
    const bool takesNames = o.command == "rm" || o.command == "put" || o.command == "get";
    if (takesNames && o.args.empty()) {
        error = o.command + " needs at least one name";
        return std::nullopt;
    }
    if (!takesNames && !o.args.empty()) {
        error = o.command + " takes no names";
        return std::nullopt;
    }
    if (o.yes && o.command != "format") {
        error = "--yes goes with format";
        return std::nullopt;
    }
    if ((o.overwrite || !o.toDir.empty()) && o.command != "get") {
        error = "--to, --overwrite and --no-overwrite go with get";
        return std::nullopt;
    }
    return o;
}

}  // namespace cli

// SPDX-License-Identifier: GPL-3.0-or-later
// playersim: the simulated player on the device socket, and `playersim ctl` to cause
// faults on a running one.

#include "ProgramVersion.h"
#include "platform/DevicePath.h"
#include "playersim/firmware/Player.h"
#include "playersim/server/CommandLine.h"
#include "playersim/server/ControlClient.h"
#include "playersim/server/DeviceServer.h"

#include <csignal>
#include <filesystem>
#include <iostream>

namespace {

// Runs either a player server or a one-shot control client, as the parsed arguments say. serve()
// builds the player, then the server on top of it, and points `running` at the server while its
// loop runs, so that the signal handler can reach it. A signal then makes run() return, and the
// process ends through the normal return path.
playersim::DeviceServer* running = nullptr;

void onSignal(int) {
    if (running)
        running->stop();
}

void logLine(const std::string& line) { std::cerr << "playersim: " << line << std::endl; }

// Joins the words with single spaces, so "fail-nth" and "3" are sent as "fail-nth 3". The exit
// status is 0 for an answer that begins with "ok", 1 for another answer and 2 when none came.
int control(const playersim::CtlArguments& ctl) {
    const std::string device = ctl.devicePath.empty() ? platform::defaultDevicePath() : ctl.devicePath;
    std::string line;
    for (const std::string& word : ctl.command)
        line += (line.empty() ? "" : " ") + word;
    std::string error;
    const auto answer = playersim::sendControlCommand(device + ".ctl", line, &error);
    if (!answer) {
        std::cerr << "playersim ctl: " << error << "\n";
        return 2;
    }
    std::cout << *answer << "\n";
    return answer->rfind("ok", 0) == 0 ? 0 : 1;
}

int serve(const playersim::ServeArguments& args) {
    std::error_code ec;
    std::filesystem::create_directories(args.folder, ec);
    std::string error;
    auto player = playersim::Player::start(args.folder, args.options, logLine, &error);
    if (!player) {
        logLine("cannot start: " + error);
        return 1;
    }
    // Started by a socket unit: its socket is the device, whatever the default path.
    std::optional<playersim::ActivatedSocket> handed = playersim::takeActivatedSocket(&error);
    // No socket and an empty error mean that none was handed, and start() then listens by itself;
    // a text means that one was handed but refused.
    if (!handed && !error.empty()) {
        logLine("cannot serve: " + error);
        return 1;
    }
    const std::string device = args.devicePath.empty() ? platform::defaultDevicePath() : args.devicePath;
    playersim::DeviceServer server(*player, device, logLine);
    if (!server.start(&error, std::move(handed))) {
        logLine("cannot serve: " + error);
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Set before the handlers are installed, so the first SIGINT or SIGTERM they catch already
    // finds the server.
    running = &server;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    server.run();
    // Cleared before the server is destroyed on return, as the handlers stay installed.
    running = nullptr;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const playersim::Arguments parsed = playersim::parseArguments(args, &error);
    if (parsed.help) {
        std::cout << playersim::Usage;
        return 0;
    }
    if (parsed.version) {
        std::cout << "playersim " << PLAYERDESK_VERSION << "\n";
        return 0;
    }
    if (parsed.ctl)
        return control(*parsed.ctl);
    if (parsed.serve)
        return serve(*parsed.serve);
    std::cerr << "playersim: " << error << "\n" << playersim::Usage;
    return 2;
}

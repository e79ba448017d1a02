// SPDX-License-Identifier: GPL-3.0-or-later
// PlayerDesk: the player manager's window program.

#include "desktop/SvgIcon.h"
#include "platform/InformationOptions.h"
#include "shell/DAvaredevAze.h"
#include "shell/WindowResources.h"

#include <QApplication>

namespace {

constexpr platform::ProgramText Text{
    "PlayerDesk", "Manages the files of a portable audio player connected by USB, beside the PC's folders.",
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "Qt's own options (for example -platform, -style) are taken as well.\n"
    "\n"
    "Environment:\n"
    "  VEXLINK_DEVICE  the player's device socket (default: $XDG_RUNTIME_DIR/Vexlink0,\n"
    "                  else /tmp/Vexlink0-<uid>)\n"
    "\n"
    "The window's settings live in ~/.config (the folder of the program's title); player files\n"
    "dragged out to the desktop are staged in ~/.cache/PlayerDesk/drag-out, and the window's\n"
    "icons, once drawn, are kept in ~/.cache/PlayerDesk/icons. The voice converter SoundShift is\n"
    "started from PlayerDesk's own folder.\n"};

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = platform::answerInformationOptions(argc, argv, Text))
        return *status;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PlayerDesk"));
    initWindowResources();
    // Drawn by the window's own SVG icons: the drawings the window system asks for come from
    // the cache after the first start, and no icon plug-in is loaded for them.
    QApplication::setWindowIcon(desktop::svgIcon(QStringLiteral(":/icons/playerdesk.svg")));
    // The installed desktop entry: the desktop shows its name and icon for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("playerdesk"));
    DAvaredevAze theApp(app);
    return theApp.InitInstance();
}

// PlayerDesk: the player manager's window program.

#include "shell/DAvaredevAze.h"
#include "shell/WindowResources.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PlayerDesk"));
    initWindowResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/playerdesk.svg")));
    // The installed desktop entry: the desktop shows its name and icon for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("playerdesk"));
    DAvaredevAze theApp(app);
    return theApp.InitInstance();
}

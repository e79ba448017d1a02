// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DAvaredevAze.h"

#include "ipc/SingleInstance.h"
#include "platform/DevicePath.h"
#include "platform/SocketDeviceChannel.h"
#include "shell/CDizuzoreDoc.h"
#include "shell/CMainFrame.h"

#include <QApplication>

bool DAvaredevAze::automationSwitch(const QStringList& arguments) {
    for (int i = 1; i < arguments.size(); ++i) {
        QString word = arguments[i];
        if (word.startsWith('-') || word.startsWith('/'))
            word.remove(0, 1);
        if (word.compare(QStringLiteral("Embedding"), Qt::CaseInsensitive) == 0 ||
            word.compare(QStringLiteral("Automation"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int DAvaredevAze::InitInstance() {
    if (automationSwitch(app_.arguments()))
        return 0;
    SingleInstance instance(QStringLiteral("PlayerDesk.instance"));
    switch (instance.claim()) {
    case SingleInstance::Claim::Forwarded: return 0;  // the running PlayerDesk comes forward instead
    case SingleInstance::Claim::Unguarded: qWarning("PlayerDesk: %s", qUtf8Printable(instance.problem())); break;
    case SingleInstance::Claim::First: break;
    }

    CDizuzoreDoc document;
    platform::SocketDeviceChannel device(platform::defaultDevicePath());
    CMainFrame frame(device, productionSeams());
    QObject::connect(&instance, &SingleInstance::activationRequested, &frame, [&frame](const QString& token) {
        frame.setWindowState(frame.windowState() & ~Qt::WindowMinimized);  // maximized stays so
        frame.raise();
        // On Wayland the window asks the compositor for the focus with the second start's
        // token (Qt's Wayland plug-in takes it from the environment when it asks).
        if (!token.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", token.toLatin1());
        frame.activateWindow();
    });
    // As the user left it; the first time it covers the work area: maximized, so that a
    // window manager keeps its frame and title bar on the screen (without one, the geometry
    // the frame set is kept).
    if (frame.restoreWindowGeometry())
        frame.show();
    else
        frame.showMaximized();
    return app_.exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application: started with an automation switch (-Embedding, -Automation, also with
// '/') it starts without a window and ends, as there is nothing to serve on this system;
// otherwise it makes sure it is the user's only PlayerDesk, creates the empty document and
// the main frame on the player's device, and shows the window.

#include <QStringList>

class QApplication;

class DAvaredevAze {
public:
    explicit DAvaredevAze(QApplication& app) : app_(app) {}

    // Whether the arguments hold one of the automation switches.
    static bool automationSwitch(const QStringList& arguments);

    // Runs the program; its exit status.
    int InitInstance();

private:
    QApplication& app_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// A second window's staging, in a process of its own: stages one folder with one file at
// the place named on the command line (TRUSTED OWN...), prints the folder's path, and holds
// it until its input closes or it is killed.

#include "desktop/StagingFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::cerr << "usage: staging_holder TRUSTED OWN...\n";
        return 2;
    }
    desktop::OwnFolderPlace place{QFile::decodeName(argv[1]), {}};
    for (int i = 2; i < argc; ++i)
        place.own << QFile::decodeName(argv[i]);
    StagingFolders staging(place);
    staging.removeAll();
    const QString folder = staging.makeFolder();
    if (folder.isEmpty())
        return 1;
    QFile held(folder + QStringLiteral("held.mp3"));
    if (!held.open(QIODevice::WriteOnly) || held.write("held") != 4)
        return 1;
    held.close();
    std::cout << folder.toStdString() << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The bus tests need Qt's application object before any test runs, so they bring their
// own main(). Every socket they make lives in a private runtime folder of this run.

#include "support/TempDir.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const testsupport::TempDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().c_str());
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

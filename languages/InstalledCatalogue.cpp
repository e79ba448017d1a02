// SPDX-License-Identifier: GPL-3.0-or-later
#include "languages/InstalledCatalogue.h"

#include <QCoreApplication>

namespace languages {

// Keeps at most one translator installed: the old one goes before the new file loads, so a failed
// load leaves none.
bool InstalledCatalogue::install(const QString& file, const QString& folder) {
    clear();
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, folder))
        return false;
    QCoreApplication::installTranslator(translator.get());
    // Qt does not take ownership, so the member must keep it alive.
    translator_ = std::move(translator);
    return true;
}

void InstalledCatalogue::clear() {
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
}

}  // namespace languages

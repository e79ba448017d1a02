// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One catalogue installed in the running program at a time: loading another replaces it
// (tests make windows in one language after another), and clearing removes it.

#include <QString>
#include <QTranslator>

#include <memory>

namespace languages {

class InstalledCatalogue {
public:
    // Replaces the installed catalogue with `file` from `folder` (a resource path such as
    // ":/i18n/playerdesk_ko" when `folder` is empty). False, and none installed, when it
    // cannot be loaded.
    bool install(const QString& file, const QString& folder = {});
    void clear();

private:
    std::unique_ptr<QTranslator> translator_;
};

}  // namespace languages

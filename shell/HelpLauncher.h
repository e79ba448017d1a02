// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// F1 opens the help page beside the program in the desktop's browser: "zk71e.htm" on a
// Korean system, "zk71e_eng.htm" on any other. Once per press of the key: a held key's
// repeats and its release open nothing. A desktop that cannot open it (no browser, or one
// that ends in failure) gets the program's own help window on the same page.

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class HelpWindow;
class QWidget;

class HelpLauncher : public QObject {
    Q_OBJECT
public:
    // The help window, when one is needed, belongs to `window`.
    using OpenUrl = std::function<void(const QUrl& page, std::function<void()> failed)>;
    HelpLauncher(OpenUrl openUrl, int languageId, QWidget* window);

    // file:// + the program's folder + the page of the language.
    QUrl helpPageUrl() const;
    static QString helpPageName(int languageId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openHelp();
    void showOwnHelp(const QUrl& page);

    OpenUrl openUrl_;
    int languageId_;
    QWidget* window_;
    QPointer<HelpWindow> helpWindow_;
};

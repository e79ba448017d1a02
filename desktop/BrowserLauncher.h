// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's web browser, started on a page: the application the desktop names for web
// addresses (the default handler of x-scheme-handler/http, asked of xdg-mime), run from its
// desktop entry's command without a shell. A page is not handed to whatever opens .htm
// files (often a text editor). The browser counts as having taken the page when it still
// runs after a grace time, or ended well before it (a browser that hands the page to its
// running window and ends); no browser named, one that cannot be started, or one that ends
// in failure within the grace time has not, and the caller is told.

#include <QObject>
#include <QUrl>
#include <functional>

namespace desktop {

class BrowserLauncher : public QObject {
    Q_OBJECT
public:
    static constexpr int GraceMs = 5000;

    explicit BrowserLauncher(QObject* parent = nullptr, int graceMs = GraceMs);

    // Starts the browser on `page`; `failed` is called once, now or within the grace time,
    // when it does not take it.
    void open(const QUrl& page, std::function<void()> failed);

    // The desktop entry id of the desktop's browser ("firefox-esr.desktop"); empty for none.
    static QString defaultBrowserId();

private:
    int graceMs_;
};

}  // namespace desktop

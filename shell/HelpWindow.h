// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own help window: the installed help page in a text browser, for a desktop
// that cannot open it in a browser. Links within the page and between the pages work.

#include <QUrl>
#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent);

    // Shows `page` (a local file) and brings the window forward. The first time it opens
    // over the middle of the program's window (without a window manager it would open at
    // the screen's corner, over the command bar); after that it stays where it was left.
    void showPage(const QUrl& page);
    QTextBrowser* browser() const { return browser_; }

private:
    void placeOverParent();

    QTextBrowser* browser_;
    bool placed_ = false;
};

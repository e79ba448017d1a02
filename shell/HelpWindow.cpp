// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/HelpWindow.h"

#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int StartWidth = 720;
constexpr int StartHeight = 600;

}  // namespace

// Qt::Window makes this a window of its own, although the parent still owns and deletes it.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName("HelpWindow");
    browser_->setObjectName("HelpPage");
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(StartWidth, StartHeight);
    // The page's own title names the window.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(browser_->documentTitle()); });
}

void HelpWindow::showPage(const QUrl& page) {
    browser_->setSource(page);
    // Placed once, before the first show; later pages leave the window where the user moved it.
    if (!placed_) {
        placeOverParent();
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void HelpWindow::placeOverParent() {
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        return;
    // The window manager's frame is not known before the first show: taken as the owner's.
    const QSize frame = owner->frameGeometry().size() - owner->size();
    QRect place(QPoint(0, 0), size() + frame);
    place.moveCenter(owner->frameGeometry().center());
    if (const QScreen* screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is left + width - 1, hence the + 1: in an area 1920 wide from 0, a 730
        // wide frame starts at 1190 at most. For a frame larger than the area, std::max keeps the
        // bounds in the order std::clamp requires, and the left edge wins.
        place.moveLeft(std::clamp(place.left(), area.left(), std::max(area.left(), area.right() + 1 - place.width())));
        place.moveTop(std::clamp(place.top(), area.top(), std::max(area.top(), area.bottom() + 1 - place.height())));
    }
    // move() positions a window by its frame's corner, so the frame is counted in the size above.
    move(place.topLeft());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerViewsHelpers.h"

#include "shell/CMainFrame.h"
#include "shell/CWorkProcess.h"
#include "skins/CListCtrlImg.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"
#include "views/CTopView.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace windowtest {

namespace {
constexpr std::size_t ShortNameLength = 11;  // 8 + 3, space padded
constexpr std::size_t BaseLength = 8;
constexpr int PictureSize = 32;
}  // namespace

// Writes through the player's own volume and throws on failure, so a test cannot go on with a
// half-filled player. "song.mp3" gets the short name "SONG    MP3" and keeps its long name. Short
// names are just cut, with no number added: names that share the first eight characters and the
// extension would get the same one.
void putPlayerFile(playersim::Player& player, playersim::Memory memory, const std::string& name, std::uint32_t size) {
    playersim::FatVolume* volume = player.volume(memory);
    if (!volume)
        throw std::runtime_error("no such memory on the player");
    std::string upper = name;
    // toupper is undefined for negative values, hence the unsigned char.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Without a dot, find gives npos; the minimum below is then 8, so the base is cut at eight
    // characters and the extension stays empty.
    const std::size_t dot = upper.find('.');
    const std::string base = upper.substr(0, std::min(dot, BaseLength));
    const std::string extension =
        dot == std::string::npos ? std::string() : upper.substr(dot + 1, ShortNameLength - BaseLength);
    playersim::FatNewFile file;
    // The spaces come first, since the two copies cover only the characters the name really has.
    file.shortName.fill(' ');
    std::copy(base.begin(), base.end(), file.shortName.begin());
    std::copy(extension.begin(), extension.end(), file.shortName.begin() + BaseLength);
    file.longName.assign(name.begin(), name.end());
    file.size = size;
    std::string error;
    auto writer = volume->beginFile(file, &error);
    if (!writer)
        throw std::runtime_error("cannot add a file: " + error);
    const std::vector<std::uint8_t> zeros(size, 0);
    // The commit runs only after a successful append, so `error` tells of the step that failed.
    if (!writer->append(zeros.data(), zeros.size(), &error) || !writer->commit(&error))
        throw std::runtime_error("cannot write a file: " + error);
}

// The window starts hidden whatever the options say, is filled, and is shown last if that was
// asked for. Shown earlier, its views would list the memories while they are still empty. A caller
// who passes show = false has to call showWindow later.
std::unique_ptr<WindowRig> startWithFiles(RigOptions options) {
    const bool show = options.show;
    options.show = false;
    auto rig = std::make_unique<WindowRig>(options);
    constexpr std::uint32_t FileSize = 1000;
    for (const std::string& name : InternalFiles)
        putPlayerFile(rig->player(), playersim::Memory::Internal, name, FileSize);
    // putPlayerFile throws for a memory the player does not have, so the card's files depend on
    // the card.
    if (options.cardInserted)
        for (const std::string& name : CardFiles)
            putPlayerFile(rig->player(), playersim::Memory::Card, name, FileSize);
    if (show)
        showWindow(rig->frame());
    return rig;
}

// isVisible is false for a child of a hidden window, so a look taken before the window is shown
// reports both memories as hidden.
PlayerSideLook lookOf(CMainFrame& frame) {
    const CMp3TreeView& view = *frame.mp3Tree();
    const CTopView& bar = *frame.topView();
    PlayerSideLook look;
    look.internalShown = view.internalButton()->isVisible() && view.internalPicture()->isVisible();
    look.externalShown = view.externalButton()->isVisible() && view.externalPicture()->isVisible();
    look.pairSplit = view.internalButton()->isVisible() != view.internalPicture()->isVisible() ||
                     view.externalButton()->isVisible() != view.externalPicture()->isVisible();
    look.internalChecked = view.internalButton()->isChecked();
    look.externalChecked = view.externalButton()->isChecked();
    look.refreshEnabled = view.refreshButton()->isEnabled();
    // The casts give the list one element type. The order matters, as tests compare the states by
    // position.
    for (const QWidget* command :
         {static_cast<QWidget*>(bar.m_download), static_cast<QWidget*>(bar.m_format),
          static_cast<QWidget*>(bar.m_delete), static_cast<QWidget*>(bar.m_upload), static_cast<QWidget*>(bar.m_conv)})
        look.commandsEnabled.push_back(command->isEnabled());
    look.rows = playerRows(frame);
    return look;
}

// GoogleTest prints a look through this operator when a comparison fails.
std::ostream& operator<<(std::ostream& out, const PlayerSideLook& look) {
    out << "internal " << (look.internalShown ? "shown" : "hidden") << (look.internalChecked ? " checked" : "")
        << ", external " << (look.externalShown ? "shown" : "hidden") << (look.externalChecked ? " checked" : "")
        << (look.pairSplit ? ", a button without its picture" : "") << ", refresh "
        << (look.refreshEnabled ? "enabled" : "disabled") << ", commands";
    for (bool enabled : look.commandsEnabled)
        out << (enabled ? " on" : " off");
    out << ", rows";
    for (const std::string& row : look.rows)
        out << " [" << row << "]";
    return out;
}

std::vector<std::string> playerRows(CMainFrame& frame, int column) {
    std::vector<std::string> rows;
    const CListCtrlImg* list = frame.mp3List()->list();
    rows.reserve(static_cast<std::size_t>(list->GetItemCount()));
    for (int row = 0; row < list->GetItemCount(); ++row)
        rows.push_back(list->GetItemText(row, column).toStdString());
    return rows;
}

// Converted to the format iconImage draws in, so that the two images can be compared directly.
QImage pictureOf(const QLabel* label) {
    const QPixmap pixmap = label->pixmap();
    return pixmap.isNull() ? QImage() : pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage iconImage(const char* resource) {
    QImage image(PictureSize, PictureSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the icon does not have to cover all of them.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(QString::fromLatin1(resource));
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, PictureSize, PictureSize));
    return image;
}

void clickAt(QWidget* widget, QPoint pos) { QTest::mouseClick(widget, Qt::LeftButton, {}, pos); }

void clickCentre(QWidget* widget) { clickAt(widget, widget->rect().center()); }

// The watcher looks again each time the event loop runs, so it can act only if the transfer
// handles events while it works. The frame is kept by reference and must outlive this object.
CancelAtSecondFile::CancelAtSecondFile(CMainFrame& frame) {
    QObject::connect(&watcher_, &QTimer::timeout, [this, &frame] {
        CWorkProcess* dialog = frame.progressDialog();
        // The leading space and the slash make the match exact: a counter for file 12 or 20 does
        // not start with " 2 /". Outside a transfer there may be no dialog, hence the null check.
        if (!pressed_ && dialog && dialog->counterText()->text().startsWith(QStringLiteral(" 2 /"))) {
            // Set before the click, because the click may run events and bring the timer back
            // here, which would press Cancel twice.
            pressed_ = true;
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        }
    });
    watcher_.start(0);
}

}  // namespace windowtest

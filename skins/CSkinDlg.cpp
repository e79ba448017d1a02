// SPDX-License-Identifier: GPL-3.0-or-later
#include "skins/CSkinDlg.h"

#include "desktop/DialogUnits.h"
#include "desktop/Profile.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Lets the user pick a background picture for three groups and keeps the paths in the profile. The
// constructor loads the stored paths into labels, and those labels hold the pending edits: choose
// and reject change them alone, and accept writes all three back. Keys, Places, paths_ and search_
// share one group index, so their order must agree.
constexpr int DialogWidth = 282;
constexpr int DialogHeight = 146;
constexpr double DialogFontPoints = 10;
constexpr int PathFontPixels = 16;  // Arial, 20 units high with its leading

constexpr const char* Keys[CSkinDlg::Groups] = {"EXPLORER", "FILELIST", "PLAYER"};
constexpr int Explorer = 0;

// Rectangles are x, y, width and height in dialog units; pixels() converts them.
struct GroupPlace {
    const char* caption;
    QRect box;
    QRect path;
    QRect search;
};

const GroupPlace Places[CSkinDlg::Groups] = {
    {QT_TRANSLATE_NOOP("CSkinDlg", "Explorer Skin"), {8, 7, 267, 32}, {14, 21, 220, 10}, {249, 20, 16, 12}},
    {QT_TRANSLATE_NOOP("CSkinDlg", "File List Skin"), {8, 44, 266, 34}, {16, 58, 220, 10}, {249, 57, 16, 12}},
    {QT_TRANSLATE_NOOP("CSkinDlg", "Player Skin"), {8, 84, 266, 34}, {16, 101, 220, 10}, {249, 100, 16, 12}},
};

QRect pixels(const QRect& units) { return dialogunits::toPixels(units.x(), units.y(), units.width(), units.height()); }

QString section() { return QStringLiteral("SKIN"); }

}  // namespace

CSkinDlg::CSkinDlg(Profile& profile, FileChooser chooseFile, QWidget* parent)
    : QDialog(parent), profile_(profile), chooseFile_(std::move(chooseFile)) {
    setObjectName("CSkinDlg");
    //: The dialog reads in English in every language, its screen reader names too.
    setWindowTitle(tr("Setup Environment"));
    QFont font(QStringLiteral("Gulim"));
    font.setPointSizeF(DialogFontPoints);
    setFont(font);
    setFixedSize(dialogunits::toPixelsX(DialogWidth), dialogunits::toPixelsY(DialogHeight));
    QFont pathFont(QStringLiteral("Arial"));
    pathFont.setPixelSize(PathFontPixels);

    for (int group = 0; group < Groups; ++group) {
        const GroupPlace& place = Places[group];
        const QString caption = tr(place.caption);
        auto* box = new QGroupBox(caption, this);
        box->setGeometry(pixels(place.box));
        // The path and its "..." belong to their group: placed in it, where the template
        // has them, and named by it for a screen reader.
        const QPoint inBox = -box->geometry().topLeft();
        paths_[group] = new QLabel(box);
        paths_[group]->setGeometry(pixels(place.path).translated(inBox));
        paths_[group]->setFont(pathFont);
        paths_[group]->setAccessibleDescription(caption);
        showPath(group, profile_.GetProfileString(section(), QString::fromLatin1(Keys[group])));
        search_[group] = new QPushButton(QStringLiteral("..."), box);
        search_[group]->setGeometry(pixels(place.search).translated(inBox));
        search_[group]->setAccessibleName(tr("Choose the %1").arg(caption));
        search_[group]->setAutoDefault(false);
        connect(search_[group], &QPushButton::clicked, this, [this, group] { choose(group); });
    }
    default_ = new QPushButton(tr("Default"), this);
    default_->setGeometry(pixels({112, 125, 50, 14}));
    save_ = new QPushButton(tr("Save"), this);
    save_->setGeometry(pixels({166, 125, 50, 14}));
    save_->setFont(pathFont);
    save_->setDefault(true);
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setGeometry(pixels({223, 125, 51, 14}));
    for (QPushButton* button : {default_, cancel_})
        button->setAutoDefault(false);
    connect(default_, &QPushButton::clicked, this, &CSkinDlg::reject);
    connect(save_, &QPushButton::clicked, this, &CSkinDlg::accept);
    connect(cancel_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

// For "/pics/a.bmp" each group starts in "/pics/". For "a.bmp" lastIndexOf gives -1: the explorer
// group returns an empty string, the others "/". For "/a.bmp" the slash is at 0 and all groups
// return an empty string.
QString CSkinDlg::initialFolder(int group, const QString& storedValue) {
    const int slash = storedValue.lastIndexOf('/');
    if (group == Explorer)
        // Only a value with a folder before its name gives a folder; otherwise the default.
        return slash > 0 ? storedValue.left(slash + 1) : QString();
    // The file lists: a value without a folder (the empty one too) starts at the root.
    return slash != 0 ? storedValue.left(std::max(slash, 0)) + '/' : QString();
}

void CSkinDlg::choose(int group) {
    const QString stored = profile_.GetProfileString(section(), QString::fromLatin1(Keys[group]));
    const QString chosen = chooseFile_ ? chooseFile_(this, initialFolder(group, stored)) : QString();
    if (!chosen.isEmpty())
        showPath(group, chosen);
}

void CSkinDlg::showPath(int group, const QString& path) {
    paths_[group]->setText(path);
    // An empty label would be read as nothing at all.
    paths_[group]->setAccessibleName(path.isEmpty() ? tr("No file chosen") : path);
}

void CSkinDlg::reject() {
    for (int group = 0; group < Groups; ++group)
        showPath(group, QString());
}

QString CSkinDlg::storedText(const QString& path) {
    // As many characters as a path label holds; a character of two halves stays whole.
    QString kept = path.left(MaxStoredPath);
    if (!kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1);
    return kept;
}

void CSkinDlg::accept() {
    for (int group = 0; group < Groups; ++group)
        profile_.WriteProfileString(section(), QString::fromLatin1(Keys[group]), storedText(paths_[group]->text()));
    profile_.sync();
    QDialog::accept();
}

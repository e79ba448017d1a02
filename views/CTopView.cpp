// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CTopView.h"

#include "desktop/DialogUnits.h"
#include "desktop/SvgIcon.h"

#include <QFont>
#include <QIcon>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>

namespace {

// The command bar's template: 430 x 38 dialog units.
constexpr int BarWidth = 430;
// Height in dialog units, which the constructor turns into pixels and fixes; only the bar's width
// changes afterwards.
constexpr int BarHeight = 38;

// The frame's resize puts the buttons in a row from (5, 6); a first resize of 800 pixels or
// less starts from buttons 80 pixels wide; from 850 pixels on, pictures go beside captions.
constexpr int ButtonsLeft = 5;
constexpr int ButtonsTop = 6;
constexpr int NarrowWindow = 800;
constexpr int NarrowButtonWidth = 80;
constexpr int SideBySideFrom = 850;
constexpr int FilterGap = 15;
// The tops of the two filter buttons are 30 pixels apart. layoutButtons makes each as tall as a
// command button, and a radio button centres its caption vertically, so even with a top of -6 the
// caption shows well inside the bar.
constexpr int AllFilesTop = -6;
constexpr int AudioOnlyTop = 24;

// The bar's template font is 8 points. With it, a 32-pixel picture leaves room for the
// caption under it in a button of the bar's height, and beside it in a button of the
// DownLoad button's template width (the width of every button in a maximised window).
constexpr int FontPoints = 8;
constexpr int IconSize = 32;

struct ButtonLook {
    const char* name;
    const char* caption;
    const char* icon;
    const char* tip;
    QRect place;  // in dialog units
};

// The captions and tips in English; the window's catalogue gives them in its language.
// clang-format off
const ButtonLook Looks[] = {
    {"m_download", QT_TRANSLATE_NOOP("CTopView", "DownLoad"), ":/icons/download.svg",
     QT_TRANSLATE_NOOP("CTopView", "Download selected files to player"), {3, 4, 65, 30}},
    {"m_upload", QT_TRANSLATE_NOOP("CTopView", "UpLoad"), ":/icons/upload.svg",
     QT_TRANSLATE_NOOP("CTopView", "Upload selected files from player"), {52, 7, 44, 30}},
    {"m_format", QT_TRANSLATE_NOOP("CTopView", "Format"), ":/icons/format.svg",
     QT_TRANSLATE_NOOP("CTopView", "Initialize memory"), {96, 7, 42, 30}},
    {"m_delete", QT_TRANSLATE_NOOP("CTopView", "Delete"), ":/icons/delete.svg",
     QT_TRANSLATE_NOOP("CTopView", "Delete selected files"), {136, 7, 38, 30}},
    {"m_conv", QT_TRANSLATE_NOOP("CTopView", "Convert"), ":/icons/convert.svg",
     QT_TRANSLATE_NOOP("CTopView", "Convert G.726 voice file to Mp3 file"), {188, 7, 47, 30}},
    {"m_exit", QT_TRANSLATE_NOOP("CTopView", "Exit"), ":/icons/exit.svg",
     QT_TRANSLATE_NOOP("CTopView", "Terminate program"), {232, 7, 43, 30}},
    {"m_env", QT_TRANSLATE_NOOP("CTopView", "Environment"), ":/icons/environment.svg",
     QT_TRANSLATE_NOOP("CTopView", "Change background images"), {293, 7, 48, 30}},
};
// clang-format on

QRect pixels(const QRect& units) { return dialogunits::toPixels(units.x(), units.y(), units.width(), units.height()); }

}  // namespace

CTopView::CTopView() : QWidget(nullptr) {
    setObjectName("CTopView");
    QFont templateFont = font();
    templateFont.setPointSize(FontPoints);
    setFont(templateFont);
    setFixedHeight(dialogunits::toPixelsY(BarHeight));
    setMinimumWidth(dialogunits::toPixelsX(BarWidth) / 2);
    QToolButton** members[] = {&m_download, &m_upload, &m_format, &m_delete, &m_conv, &m_exit, &m_env};
    for (std::size_t i = 0; i < std::size(Looks); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(Looks[i].name));
        button->setGeometry(pixels(Looks[i].place));
        button->setIconSize(QSize(IconSize, IconSize));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Flat, raised under the pointer: the icon buttons' own look (only Refresh is made raised).
        button->setAutoRaise(true);
        *members[i] = button;
    }
    m_allselect = new QRadioButton(tr("All File Select"), this);
    m_allselect->setObjectName("m_allselect");
    m_allselect->setGeometry(pixels({320, 7, 82, 10}));
    m_mp3only = new QRadioButton(tr("Audio File Only"), this);
    m_mp3only->setObjectName("m_mp3only");
    m_mp3only->setGeometry(pixels({320, 21, 88, 12}));

    connect(m_download, &QToolButton::clicked, this, &CTopView::OnDownload);
    connect(m_upload, &QToolButton::clicked, this, &CTopView::OnUpload);
    connect(m_format, &QToolButton::clicked, this, &CTopView::OnFormat);
    connect(m_delete, &QToolButton::clicked, this, &CTopView::OnDelete);
    connect(m_conv, &QToolButton::clicked, this, &CTopView::OnConvert);
    connect(m_exit, &QToolButton::clicked, this, &CTopView::OnExit);
    connect(m_env, &QToolButton::clicked, this, &CTopView::OnEnvironment);
    connect(m_allselect, &QRadioButton::clicked, this, &CTopView::OnAllSelect);
    connect(m_mp3only, &QRadioButton::clicked, this, &CTopView::OnMp3File);
}

void CTopView::OnInitDialogBar() {
    // The captions and tips in the language the window's catalogue follows.
    QToolButton* buttons[] = {m_download, m_upload, m_format, m_delete, m_conv, m_exit, m_env};
    for (std::size_t i = 0; i < std::size(Looks); ++i) {
        buttons[i]->setText(tr(Looks[i].caption));
        buttons[i]->setToolTip(tr(Looks[i].tip));
        buttons[i]->setIcon(desktop::svgIcon(QString::fromLatin1(Looks[i].icon)));
    }
    m_mp3only->setChecked(true);
    m_allselect->setChecked(false);
}

QAbstractButton* CTopView::control(BarCommand command) const {
    // Indexed by the command's numeric value, so the order here must follow BarCommand, and the
    // value must be below BarCommandCount.
    QAbstractButton* const controls[BarCommandCount] = {m_download, m_upload, m_format,    m_delete, m_conv,
                                                        m_exit,     m_env,    m_allselect, m_mp3only};
    return controls[static_cast<std::size_t>(command)];
}

void CTopView::EnableButton() { emit messageReceived(CommandBarMessage::Unlock); }

void CTopView::DisableButton() { emit messageReceived(CommandBarMessage::Lock); }

// An lParam of 3 emits EnableDelete; 5 or -1 emits nothing. The result is 0 either way.
long CTopView::OnMessage(unsigned /*wParam*/, long lParam) {
    if (const std::optional<CommandBarMessage> message = commandBarMessageOf(lParam))
        emit messageReceived(*message);
    return 0;
}

void CTopView::OnDownload() { emit commandChosen(BarCommand::DownLoad); }
void CTopView::OnUpload() { emit commandChosen(BarCommand::UpLoad); }
void CTopView::OnFormat() { emit commandChosen(BarCommand::Format); }
void CTopView::OnDelete() { emit commandChosen(BarCommand::Delete); }
void CTopView::OnConvert() { emit commandChosen(BarCommand::Convert); }
void CTopView::OnExit() { emit commandChosen(BarCommand::Exit); }
void CTopView::OnEnvironment() { emit commandChosen(BarCommand::Environment); }
// A click on a filter that is already checked is emitted too, so a receiver can get the same
// filter twice in a row.
void CTopView::OnAllSelect() { emit commandChosen(BarCommand::AllFiles); }
void CTopView::OnMp3File() { emit commandChosen(BarCommand::AudioOnly); }

// Works from a base width that scales with the window's share of the desktop, then lays the
// buttons left to right, each starting where the last one ended.
void CTopView::layoutButtons(int clientWidth, int desktopWidth) {
    // After the first call the base can only grow. If it is 80 and the last layout made DownLoad
    // 95 wide to fit its caption, this call raises it to 95.
    if (baseWidth_ == 0 && clientWidth <= NarrowWindow) {
        m_download->setGeometry(ButtonsLeft, ButtonsTop, NarrowButtonWidth, m_download->height());
        baseWidth_ = NarrowButtonWidth;
    } else if (baseWidth_ < m_download->width()) {
        baseWidth_ = m_download->width();
    }
    // The fraction is dropped: a base of 98 in a 1000-pixel window on a 1280-pixel desktop gives
    // 76. A desktop width of 0 or less leaves the base unscaled, which also avoids dividing by
    // zero.
    const int w =
        desktopWidth > 0 ? static_cast<int>(static_cast<double>(baseWidth_) * clientWidth / desktopWidth) : baseWidth_;
    const int height = m_download->height();
    QToolButton* buttons[] = {m_download, m_upload, m_format, m_delete, m_conv, m_exit, m_env};
    const Qt::ToolButtonStyle style =
        clientWidth < SideBySideFrom ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon;
    // Each button w wide, or as wide as its picture and caption need in this font: the
    // described width is the least, so that no caption is cut.
    int left = ButtonsLeft;
    for (QToolButton* button : buttons) {
        // Must come before sizeHint, whose width depends on whether the caption is under or beside
        // the picture.
        button->setToolButtonStyle(style);
        const int width = std::max(w, button->sizeHint().width());
        button->setGeometry(left, ButtonsTop, width, height);
        button->show();
        left += width;
    }
    // Seven buttons of 80 pixels leave left at 565, so the filters start at 575, 10 pixels after
    // the last button.
    const int filterLeft = left - ButtonsLeft + FilterGap;
    m_allselect->setGeometry(filterLeft, AllFilesTop, m_allselect->width(), height);
    m_mp3only->setGeometry(filterLeft, AudioOnlyTop, m_allselect->width(), height);
    setMinimumWidth(filterLeft + m_allselect->width());
    update();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CTopView.h"

#include "desktop/DialogUnits.h"
#include "desktop/SvgIcon.h"
#include "platform/LanguageId.h"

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

// One row of Looks per command button, matched to its button by position alone. Captions and
// tooltips are read as UTF-8, the name and the icon path as Latin-1.
struct ButtonLook {
    const char* name;
    const char* english;
    const char* korean;
    const char* icon;
    const char* englishTip;
    const char* koreanTip;
    QRect place;  // in dialog units
};

// clang-format off
const ButtonLook Looks[] = {
    {"m_download", "DownLoad", "다운로드", ":/icons/download.svg", "Download selected files to player",
     "Mp3파일이나 일반 파일을 다운로드합니다.", {3, 4, 65, 30}},
    {"m_upload", "UpLoad", "업로드", ":/icons/upload.svg", "Upload selected files from player",
     "메모리(또는 MMC)내의 파일을 컴퓨터로 업로드합니다.", {52, 7, 44, 30}},
    {"m_format", "Format", "포맷", ":/icons/format.svg", "Initialize memory", "메모리(또는 MMC) 전체를 초기화합니다.",
     {96, 7, 42, 30}},
    {"m_delete", "Delete", "삭제", ":/icons/delete.svg", "Delete selected files", "메모리(또는 MMC)내의 파일을 삭제합니다.",
     {136, 7, 38, 30}},
    {"m_conv", "Convert", "파일변환", ":/icons/convert.svg", "Convert G.726 voice file to Mp3 file",
     "음성파일을 MP3파일로 변환합니다.", {188, 7, 47, 30}},
    {"m_exit", "Exit", "작업끝내기", ":/icons/exit.svg", "Terminate program", "프로그램을 종료합니다.", {232, 7, 43, 30}},
    {"m_env", "Environment", "환경설정", ":/icons/environment.svg", "Change background images", "배경그림을 설정합니다.",
     {293, 7, 48, 30}},
};
// clang-format on

QRect pixels(const QRect& units) { return dialogunits::toPixels(units.x(), units.y(), units.width(), units.height()); }

}  // namespace

// Creates the controls at their template places and wires their clicks. The command buttons stay
// without caption, tooltip and picture until OnInitDialogBar runs. The font is set before the
// children are made, and they inherit it.
CTopView::CTopView(int languageId) : QWidget(nullptr), languageId_(languageId) {
    setObjectName("CTopView");
    QFont templateFont = font();
    templateFont.setPointSize(FontPoints);
    setFont(templateFont);
    setFixedHeight(dialogunits::toPixelsY(BarHeight));
    // A provisional minimum of half the template; layoutButtons replaces it with the width the row
    // really takes.
    setMinimumWidth(dialogunits::toPixelsX(BarWidth) / 2);
    // The order must be that of the rows in Looks. The loop runs over the size of Looks, so a row
    // added there needs an entry here and in the array of OnInitDialogBar, or the loops read past
    // the end.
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
    m_allselect = new QRadioButton(QStringLiteral("All File Select"), this);
    m_allselect->setObjectName("m_allselect");
    m_allselect->setGeometry(pixels({320, 7, 82, 10}));
    m_mp3only = new QRadioButton(QStringLiteral("Audio File Only"), this);
    m_mp3only->setObjectName("m_mp3only");
    m_mp3only->setGeometry(pixels({320, 21, 88, 12}));

    // Connected to clicked, which Qt emits for the user's clicks but not for setChecked, so
    // OnInitDialogBar can set the filter without choosing a command.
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

// Languages other than Korean get the English texts. The filter buttons keep the English captions
// given in the constructor.
void CTopView::OnInitDialogBar() {
    const bool korean = languageId_ == platform::KoreanLanguageId;
    QToolButton* buttons[] = {m_download, m_upload, m_format, m_delete, m_conv, m_exit, m_env};
    for (std::size_t i = 0; i < std::size(Looks); ++i) {
        buttons[i]->setText(QString::fromUtf8(korean ? Looks[i].korean : Looks[i].english));
        buttons[i]->setToolTip(QString::fromUtf8(korean ? Looks[i].koreanTip : Looks[i].englishTip));
        buttons[i]->setIcon(desktop::svgIcon(QString::fromLatin1(Looks[i].icon)));
    }
    // Radio buttons of one parent exclude each other, and Qt ignores unchecking the one that is
    // checked. Checking this one first is what lets the other be cleared.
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

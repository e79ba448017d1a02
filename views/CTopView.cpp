#include "views/CTopView.h"

#include "platform/LanguageId.h"
#include "playerfiles/Delete.h"
#include "playerfiles/Format.h"
#include "shell/CMainFrame.h"
#include "shell/ConversionHandoff.h"
#include "shell/DialogUnits.h"
#include "skins/CSkinDlg.h"
#include "transfers/TransferCommands.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"

#include <QFont>
#include <QIcon>
#include <QRadioButton>
#include <QToolButton>

namespace {

// The command bar's template: 430 x 38 dialog units.
constexpr int BarWidth = 430;
constexpr int BarHeight = 38;

// The frame's resize puts the buttons in a row from (5, 6); a first resize of 800 pixels or
// less starts from buttons 80 pixels wide; from 850 pixels on, pictures go beside captions.
constexpr int ButtonsLeft = 5;
constexpr int ButtonsTop = 6;
constexpr int NarrowWindow = 800;
constexpr int NarrowButtonWidth = 80;
constexpr int SideBySideFrom = 850;
constexpr int FilterGap = 15;
constexpr int AllFilesTop = -6;
constexpr int AudioOnlyTop = 24;

// The bar's template font is 8 points. With it, a 32-pixel picture leaves room for the
// caption under it in a button of the bar's height, and beside it in a button of the
// DownLoad button's template width (the width of every button in a maximised window).
constexpr int FontPoints = 8;
constexpr int IconSize = 32;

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

CTopView::CTopView(CMainFrame& frame) : QWidget(nullptr), frame_(frame) {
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
    m_allselect = new QRadioButton(QStringLiteral("All File Select"), this);
    m_allselect->setObjectName("m_allselect");
    m_allselect->setGeometry(pixels({320, 7, 82, 10}));
    m_mp3only = new QRadioButton(QStringLiteral("Audio File Only"), this);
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
    const bool korean = frame_.languageId() == platform::KoreanLanguageId;
    QToolButton* buttons[] = {m_download, m_upload, m_format, m_delete, m_conv, m_exit, m_env};
    for (std::size_t i = 0; i < std::size(Looks); ++i) {
        buttons[i]->setText(QString::fromUtf8(korean ? Looks[i].korean : Looks[i].english));
        buttons[i]->setToolTip(QString::fromUtf8(korean ? Looks[i].koreanTip : Looks[i].englishTip));
        buttons[i]->setIcon(QIcon(QString::fromLatin1(Looks[i].icon)));
    }
    m_delete->setEnabled(false);
    m_mp3only->setChecked(true);
    m_allselect->setChecked(false);
}

void CTopView::EnableButton() {
    for (QWidget* view : {static_cast<QWidget*>(frame_.pcTree()), static_cast<QWidget*>(frame_.pcList()),
                          static_cast<QWidget*>(frame_.mp3List())})
        view->setEnabled(true);
    frame_.mp3Tree()->setControlsEnabled(true);
    frame_.hub().usbcomm = 0;
    for (QWidget* control :
         {static_cast<QWidget*>(m_allselect), static_cast<QWidget*>(m_delete), static_cast<QWidget*>(m_download),
          static_cast<QWidget*>(m_env), static_cast<QWidget*>(m_exit), static_cast<QWidget*>(m_format),
          static_cast<QWidget*>(m_mp3only), static_cast<QWidget*>(m_upload), static_cast<QWidget*>(m_conv)})
        control->setEnabled(true);
}

void CTopView::DisableButton() {
    for (QWidget* view : {static_cast<QWidget*>(frame_.pcTree()), static_cast<QWidget*>(frame_.pcList()),
                          static_cast<QWidget*>(frame_.mp3List())})
        view->setEnabled(false);
    frame_.mp3Tree()->setControlsEnabled(false);
    frame_.hub().usbcomm = 1;
    for (QWidget* control :
         {static_cast<QWidget*>(m_allselect), static_cast<QWidget*>(m_delete), static_cast<QWidget*>(m_download),
          static_cast<QWidget*>(m_env), static_cast<QWidget*>(m_exit), static_cast<QWidget*>(m_format),
          static_cast<QWidget*>(m_mp3only), static_cast<QWidget*>(m_upload), static_cast<QWidget*>(m_conv)})
        control->setEnabled(false);
}

long CTopView::OnMessage(unsigned /*wParam*/, long lParam) {
    switch (lParam) {
    case 0: EnableButton(); break;
    case 1: DisableButton(); break;
    case 2: OnUpload(); break;
    case 3: m_delete->setEnabled(true); break;
    case 4: m_delete->setEnabled(false); break;
    default: break;
    }
    return 0;
}

void CTopView::OnDownload() {
    CMainFrame::Busy busy(frame_);
    // The operation's boxes and status words have told the user how it went.
    static_cast<void>(transfers::OnDownload(frame_.hub()));
}

void CTopView::OnUpload() {
    CMainFrame::Busy busy(frame_);
    // The operation's boxes and status words have told the user how it went.
    static_cast<void>(transfers::OnUpload(frame_.hub()));
}

void CTopView::OnFormat() {
    CMainFrame::Busy busy(frame_);
    playerfiles::OnFormat(frame_.hub());
}

void CTopView::OnDelete() {
    CMainFrame::Busy busy(frame_);
    // Locked like every other command: the delete's waits handle window events, and a
    // second command or a drag must not reach the player meanwhile.
    DisableButton();
    playerfiles::OnDelete(frame_.hub());
    EnableButton();
}

void CTopView::OnConvert() { ConversionHandoff(frame_).run(this); }

void CTopView::OnExit() {
    frame_.savePaneSizes();
    frame_.close();
}

void CTopView::OnEnvironment() {
    // No parent window; the result is not looked at. The views show a new choice at the
    // next start.
    CSkinDlg dialog(frame_.profile(), frame_.seams().chooseBitmapFile);
    dialog.exec();
}

void CTopView::OnAllSelect() {
    frame_.pcList()->f_allfile = 1;
    frame_.pcList()->LoadFolder(frame_.pcList()->shownFolder());
}

void CTopView::OnMp3File() {
    frame_.pcList()->f_allfile = 0;
    frame_.pcList()->LoadFolder(frame_.pcList()->shownFolder());
}

void CTopView::layoutButtons(int clientWidth, int desktopWidth) {
    if (baseWidth_ == 0 && clientWidth <= NarrowWindow) {
        m_download->setGeometry(ButtonsLeft, ButtonsTop, NarrowButtonWidth, m_download->height());
        baseWidth_ = NarrowButtonWidth;
    } else if (baseWidth_ < m_download->width()) {
        baseWidth_ = m_download->width();
    }
    const int w =
        desktopWidth > 0 ? static_cast<int>(static_cast<double>(baseWidth_) * clientWidth / desktopWidth) : baseWidth_;
    const int height = m_download->height();
    QToolButton* buttons[] = {m_download, m_upload, m_format, m_delete, m_conv, m_exit, m_env};
    const Qt::ToolButtonStyle style =
        clientWidth < SideBySideFrom ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon;
    for (int i = 0; i < static_cast<int>(std::size(buttons)); ++i) {
        buttons[i]->setGeometry(ButtonsLeft + i * w, ButtonsTop, w, height);
        buttons[i]->setToolButtonStyle(style);
        buttons[i]->show();
    }
    const int filterLeft = 7 * w + FilterGap;
    m_allselect->setGeometry(filterLeft, AllFilesTop, m_allselect->width(), height);
    m_mp3only->setGeometry(filterLeft, AudioOnlyTop, m_allselect->width(), height);
    setMinimumWidth(filterLeft + m_allselect->width());
    update();
}

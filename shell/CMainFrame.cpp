// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CMainFrame.h"

#include "desktop/AccessibleRoles.h"
#include "desktop/LanguageTexts.h"
#include "desktop/StagingFolders.h"
#include "desktop/WindowStyle.h"
#include "ipc/ConversionMessages.h"
#include "link/Identify.h"
#include "platform/LanguageId.h"
#include "playerfiles/MessageTexts.h"
#include "shell/CWorkProcess.h"
#include "shell/ConversionHandoff.h"
#include "shell/DelWait.h"
#include "shell/DlgWait.h"
#include "shell/FrameStatusBar.h"
#include "shell/HelpLauncher.h"
#include "shell/WindowResources.h"
#include "skins/CListCtrlImg.h"
#include "transfers/TransferCommands.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"
#include "views/CTopView.h"
#include "views/RowDrag.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QWindow>

namespace {

using playerfiles::MessageAnswer;
using playerfiles::MessageButtons;
using playerfiles::MessageIcon;

constexpr int PollTimerId = 1;
constexpr int PollPeriodMs = 2000;
// The latest the views' first work waits for the window's first paint.
constexpr int FirstWorkLatestMs = 500;
constexpr int MinimumWidth = 600;
constexpr int MinimumHeight = 400;
constexpr int InitialViewSize = 100;
constexpr std::uint32_t WaitStepMs = 10;  // the longest the window goes without handling events in a wait

constexpr int SizeColumn = 1;  // of the player file list: right-aligned
//: English in every language, as the window has always said it.
constexpr char PlayingRefusal[] =
    QT_TRANSLATE_NOOP("CMainFrame", "Now playing status so do stop the play status then Continue");

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

CMainFrame::CMainFrame(platform::DeviceChannel& device, ShellSeams seams, QWidget* parent)
    : QMainWindow(parent),
      seams_(std::move(seams)),
      clock_(seams_.clock ? *seams_.clock : platform::SystemClock::instance()),
      profile_(text(playerfiles::applicationTitle())),
      link_(device, [this] { armPollTimer(); }),
      hub_(link_, *this, seams_.languageId),
      poll_(link_, *this),
      statusThrottle_([this] {
          m_wndStatusBar->progress()->setValue(progressPos_);
          m_wndStatusBar->setPaneText(playerfiles::PaneRate, rateText_);
      }) {
    initWindowResources();
    desktop::installAccessibleRoles();
    // Before the tool bar is made: its extension arrow is then read only if it is drawn.
    desktop::WindowStyle::install();
    // Staged files of an earlier run (one that was killed) are of no use to anyone.
    staging_ = std::make_unique<StagingFolders>(seams_.stagingPlace.isEmpty() ? StagingFolders::defaultPlace()
                                                                              : seams_.stagingPlace);
    staging_->removeAll();
    // Before the views are made: they take their texts in the window's language.
    if (!desktop::followLanguageInTexts(hub_.languageId()))
        qWarning("PlayerDesk: Qt's Korean translation is not installed; its buttons stay English");
    setObjectName("CMainFrame");
    pollTimer_.setInterval(PollPeriodMs);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { OnTimer(PollTimerId); });

    // No menu bar; placed at (0, 0) over the desktop's work area.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QRect(QPoint(0, 0), screen->availableGeometry().size()));
    setMinimumSize(MinimumWidth, MinimumHeight);

    OnCreateClient();
    OnCreate();
}

CMainFrame::~CMainFrame() {
    pollTimer_.stop();
    link_.CloseDevice();
    staging_->removeAll();
}

QSplitter* CMainFrame::splitter(int number) const {
    switch (number) {
    case 1: return m_wndSplitter;
    case 2: return m_wndSplitter2;
    case 3: return m_wndSplitter3;
    default: return nullptr;
    }
}

CWorkProcess* CMainFrame::progressDialog() const { return workProcess_; }
DelWait* CMainFrame::deleteWaitDialog() const { return delWait_; }
DlgWait* CMainFrame::formatWaitDialog() const { return dlgWait_; }

void CMainFrame::OnCreateClient() {
    m_wndSplitter = new QSplitter(Qt::Horizontal, this);
    m_wndSplitter->setObjectName("m_wndSplitter");
    m_wndSplitter->setChildrenCollapsible(false);
    pcTree_ = new CPcTreeView(profile_, seams_.volumes, seams_.addFolderWatch);
    m_wndSplitter->addWidget(pcTree_);
    m_wndSplitter2 = new QSplitter(Qt::Vertical, m_wndSplitter);
    m_wndSplitter2->setObjectName("m_wndSplitter2");
    m_wndSplitter2->setChildrenCollapsible(false);
    m_wndSplitter->addWidget(m_wndSplitter2);
    pcList_ = new CPcListView(hub_.languageId(), profile_, seams_.previewAudioSink, seams_.addFolderWatch);
    m_wndSplitter2->addWidget(pcList_);
    m_wndSplitter3 = new QSplitter(Qt::Horizontal, m_wndSplitter2);
    m_wndSplitter3->setObjectName("m_wndSplitter3");
    m_wndSplitter3->setChildrenCollapsible(false);
    m_wndSplitter2->addWidget(m_wndSplitter3);
    mp3Tree_ = new CMp3TreeView(hub_, busy_);
    m_wndSplitter3->addWidget(mp3Tree_);
    mp3List_ = new CMp3ListView(hub_, profile_, busy_);
    m_wndSplitter3->addWidget(mp3List_);
    for (QWidget* view : {static_cast<QWidget*>(pcTree_), static_cast<QWidget*>(pcList_),
                          static_cast<QWidget*>(mp3Tree_), static_cast<QWidget*>(mp3List_)})
        view->resize(InitialViewSize, InitialViewSize);
    setCentralWidget(m_wndSplitter);
    // The handles between the panes, as a screen reader names them: by the size each sets.
    m_wndSplitter->handle(1)->setAccessibleName(tr("Width of the PC folders"));
    m_wndSplitter2->handle(1)->setAccessibleName(tr("Height of the PC files"));
    m_wndSplitter3->handle(1)->setAccessibleName(tr("Width of the memory view"));
    wireRowDrags();
}

void CMainFrame::wireRowDrags() {
    // PC rows dropped on the player file list download; a preview that plays or a running
    // command refuses the drag.
    pcDrag_ =
        new RowDrag(*pcList_, *pcList_->list(),
                    {[this] {
                         if (hub_.usbcomm != 0)
                             return false;
                         if (pcList_->m_playing == 1) {
                             showMessage(tr(PlayingRefusal).toStdString(), hub_.texts.AppTitle, MessageIcon::Warning);
                             return false;
                         }
                         return true;
                     },
                     [this] { return mp3List_->list(); },
                     [this] {
                         const BusyCounter::Scope busy(busy_);
                         // The operation's boxes and status words have told the user how it went.
                         static_cast<void>(transfers::DownloadByDrop(hub_));
                     },
                     nullptr});
    // Player rows dropped on the PC file list upload: lock, UpLoad, unlock. Taken past the
    // window's edge, they go on as a drag to the desktop's file manager.
    mp3Drag_ = new RowDrag(
        *mp3List_, *mp3List_->list(),
        {nullptr, [this] { return pcList_->list(); }, [this] { uploadLocked(); }, [this] { dragPlayerRowsOut(); }});
}

void CMainFrame::uploadLocked() {
    // The drop handler's messages to the bar: lock, UpLoad, unlock.
    const BusyCounter::Scope busy(busy_);
    for (const CommandBarMessage message :
         {CommandBarMessage::Lock, CommandBarMessage::UpLoad, CommandBarMessage::Unlock})
        m_wndDlgBar->OnMessage(0, static_cast<long>(message));
}

void CMainFrame::runOnDroppedFiles(DroppedFiles files, const std::function<void()>& run) {
    dropped_ = std::move(files);
    run();
    dropped_.reset();
}

void CMainFrame::OnCreate() {
    // The command bar in its band, aligned to the top.
    m_wndDlgBar = new CTopView();
    m_wndReBar = new QToolBar(this);
    m_wndReBar->setObjectName("m_wndReBar");
    m_wndReBar->setAccessibleName(tr("Commands"));
    m_wndReBar->setMovable(false);
    m_wndReBar->setFloatable(false);
    m_wndReBar->addWidget(m_wndDlgBar);
    addToolBar(Qt::TopToolBarArea, m_wndReBar);

    m_wndStatusBar = new FrameStatusBar(this);
    setStatusBar(m_wndStatusBar);

    initialPaneSizes();

    setWindowTitle(text(hub_.texts.AppTitle));
    // Every command available but Delete, which waits for the player (the command state's
    // start).
    m_wndDlgBar->OnInitDialogBar();
    connectViews();
    makeShortcuts();
    takeDesktopDrops();
    updateCommandState();

    registerOnBus();
    makeConversionHandoff();
    help_ = new HelpLauncher(seams_.openUrl, hub_.languageId(), this);
    qApp->installEventFilter(help_);

    {
        const BusyCounter::Scope busy(busy_);
        hub_.table.uc_MemoryType = playerlink::B_Invoke(link_);
    }
    armPollTimer();
}

void CMainFrame::registerOnBus() {
    bus_ = std::make_unique<ipc::MessageBus>();
    // The converter finds this window by its exact title. Only the converter that a running
    // handoff started is listened to (the handoff knows it).
    const ipc::Registration registration = bus_->registerWindow(
        text(hub_.texts.AppTitle), [this](const ipc::BusMessage& message, const ipc::BusPeer& sender) -> std::int64_t {
            if (message.id == conversion::WM_CNV_COMPLETED && handoff_)
                handoff_->OnCompleted(sender.pid);
            return 0;  // WM_USER + 5 and anything else: accepted, nothing done
        });
    if (!registration)  // the converter's completion will not reach this window
        qWarning("PlayerDesk: not on the message bus: %s", qUtf8Printable(registration.problem));
}

void CMainFrame::makeConversionHandoff() {
    ConversionHandoff::Services services;
    services.bus = bus_.get();
    services.showBox = [this](QWidget* owner, const std::string& boxText, const std::string& caption,
                              MessageIcon icon) { showMessage(boxText, caption, icon, MessageButtons::Ok, {}, owner); };
    services.startConverter = [program = seams_.converterProgram]() -> std::optional<std::int64_t> {
        qint64 pid = 0;
        if (!QProcess::startDetached(program, {}, QFileInfo(program).absolutePath(), &pid))
            return std::nullopt;
        return pid;
    };
    services.windowWaitMs = seams_.converterWindowWaitMs;
    services.sendTimeoutMs = seams_.converterSendTimeoutMs;
    services.appTitle = playerfiles::applicationTitle();
    handoff_ = new ConversionHandoff(std::move(services), this);
    // The list shows the new MP3 files once the converter is done, or what is there after a
    // converter that stopped answering.
    connect(handoff_, &ConversionHandoff::converterFinished, this, [this] {
        setConversionRunning(false);
        refillPcList();
    });
    connect(handoff_, &ConversionHandoff::failed, this, [this](ConversionHandoff::Failure failure) {
        setConversionRunning(false);
        if (failure == ConversionHandoff::Failure::NotAnswering)
            refillPcList();
    });
}

void CMainFrame::startConversion(QWidget* actingWindow) {
    if (conversionRunning_)
        return;  // one handoff at a time
    if (handoff_->start(pcFolder(), pcSelectedNames(), actingWindow))
        setConversionRunning(true);
}

void CMainFrame::OnG726() { startConversion(this); }

void CMainFrame::setConversionRunning(bool running) {
    if (running == conversionRunning_)
        return;
    conversionRunning_ = running;
    if (running)
        commands_.take(CommandState::Hold::Convert);
    else
        commands_.release(CommandState::Hold::Convert);
    updateCommandState();
    pcList_->setConversionRunning(running);
}

void CMainFrame::OnPlay() { pcList_->StartPreview(); }

void CMainFrame::OnStop() { pcList_->StopPreview(); }

void CMainFrame::initialPaneSizes() {
    // W = client width, H = client height less the command bar's: the PC tree a third of
    // the width, the PC list half the height, the memory view a third of the rest.
    const int w = width();
    const int h = height() - m_wndDlgBar->sizeHint().height();
    m_wndSplitter->setSizes({w / 3, w - w / 3});
    m_wndSplitter2->setSizes({h / 2, h - h / 2});
    m_wndSplitter3->setSizes({(w - w / 3) / 3, (w - w / 3) - (w - w / 3) / 3});
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (initialUpdateDone_)
        return;
    initialUpdateDone_ = true;
    // The views' first display, in the order the frame made them: what they look like
    // now, their work with the player and the file system once the window is on screen.
    const BusyCounter::Scope busy(busy_);
    InitSizeCalc();
    pcTree_->OnInitialUpdate();
    pcList_->OnInitialUpdate();
    mp3List_->OnInitialUpdate();
    restoreColumnWidths();
    // The window is painted when its platform window is first exposed; a window that is
    // never exposed (started minimized) still does its first work.
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    QTimer::singleShot(FirstWorkLatestMs, this, [this] { queueFirstWork(); });
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched != windowHandle() && desktopDropEvent(event))
        return true;
    // The expose is handled (and the window painted) after this filter: the queued work
    // follows it.
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
        queueFirstWork();
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::queueFirstWork() {
    if (firstWorkQueued_)
        return;
    firstWorkQueued_ = true;
    if (QWindow* window = windowHandle())
        window->removeEventFilter(this);
    QMetaObject::invokeMethod(this, &CMainFrame::runFirstWork, Qt::QueuedConnection);
}

void CMainFrame::runFirstWork() {
    if (destroyed_)
        return;
    const BusyCounter::Scope busy(busy_);
    pcTree_->RestoreFolder();
    mp3Tree_->OnInitialUpdate();
    mp3List_->FirstListing();
    firstWorkDone_ = true;
    emit firstWorkFinished();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (m_wndDlgBar) {
        const QScreen* screen = this->screen();
        const int desktopWidth = screen ? screen->geometry().width() : width();
        m_wndDlgBar->layoutButtons(width(), desktopWidth);
    }
    if (m_wndStatusBar)
        m_wndStatusBar->placeProgress();
    InitSizeCalc();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The focus kept before a box or a command, given back when the window is active again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && focusToRestore_)
        restoreFocus();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Nothing may close the window under a running command or wait.
    if (busy()) {
        event->ignore();
        return;
    }
    savePaneSizes();
    DestroyWindow();
    event->accept();
}

void CMainFrame::DestroyWindow() {
    if (destroyed_)
        return;
    destroyed_ = true;
    // The folder the PC file list shows is the one to reopen next time.
    profile_.WriteProfileString(QStringLiteral("PATH"), QStringLiteral("DIRECTORY"), pcList_->shownFolder());
    saveWindowLayout();  // syncs the profile
    killPollTimer();
    link_.CloseDevice();
}

void CMainFrame::savePaneSizes() {
    struct Pane {
        const char* section;
        QWidget* view;
    } panes[] = {{"SIZEPCTREE", pcTree_}, {"SIZEPCLIST", pcList_}, {"SIZEMPTREE", mp3Tree_}};
    for (const Pane& pane : panes) {
        const QSize size = pane.view ? pane.view->size() : QSize(0, 0);
        profile_.WriteProfileInt(QString::fromLatin1(pane.section), QStringLiteral("WIDTH"), size.width());
        profile_.WriteProfileInt(QString::fromLatin1(pane.section), QStringLiteral("HEIGHT"), size.height());
    }
    profile_.sync();
}

void CMainFrame::InitSizeCalc() {
    if (initSize_ == 1 || !m_wndSplitter || !m_wndSplitter2 || !m_wndSplitter3)
        return;
    // The panes have their places only once the window is shown and laid out.
    if (!isVisible() || m_wndSplitter->sizes().value(1) <= 0 || m_wndSplitter2->sizes().value(1) <= 0)
        return;
    auto read = [this](const char* section, const char* key) {
        return profile_.GetProfileInt(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    const int treeWidth = read("SIZEPCTREE", "WIDTH"), treeHeight = read("SIZEPCTREE", "HEIGHT");
    const int listWidth = read("SIZEPCLIST", "WIDTH"), listHeight = read("SIZEPCLIST", "HEIGHT");
    const int memoryWidth = read("SIZEMPTREE", "WIDTH"), memoryHeight = read("SIZEMPTREE", "HEIGHT");
    // Only the width of the PC tree, the height of the PC list and the width of the memory
    // view are applied; both values of a pane must be set.
    auto place = [](QSplitter* splitter, int first) {
        const QList<int> sizes = splitter->sizes();
        int total = 0;
        for (int size : sizes)
            total += size;
        splitter->setSizes({first, std::max(0, total - first)});
    };
    if (treeWidth != 0 && treeHeight != 0 && pcTree_)
        place(m_wndSplitter, treeWidth);
    if (listWidth != 0 && listHeight != 0 && pcList_)
        place(m_wndSplitter2, listHeight);
    if (memoryWidth != 0 && memoryHeight != 0 && mp3Tree_) {
        place(m_wndSplitter3, memoryWidth);
        mp3Tree_->update();
    }
    if (pcTree_ && pcList_ && mp3Tree_)
        initSize_ = 1;
}

void CMainFrame::OnTimer(unsigned id) {
    if (id != PollTimerId)
        return;
    // A tick that comes while a command or a listing is under way (a wait handles timers)
    // would start a second exchange on the device: it does nothing, the timer keeps running.
    if (busy())
        return;
    const BusyCounter::Scope busy(busy_);
    poll_.OnTimer(id);
}

MessageAnswer CMainFrame::showMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                                      MessageButtons buttons, const std::string& detail, QWidget* owner) {
    if (!seams_.messageBox)
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    QWidget* parent = owner ? owner : this;
    if (heldBoxes_ && buttons == MessageButtons::Ok) {
        heldBoxes_->push_back({parent, text, caption, icon, buttons, detail});
        return MessageAnswer::Ok;
    }
    keepFocus();
    const MessageAnswer answer = seams_.messageBox({parent, text, caption, icon, buttons, detail});
    restoreFocus();
    return answer;
}

// --- FrameServices

MessageAnswer CMainFrame::messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                     MessageButtons buttons) {
    return showMessage(text, caption, icon, buttons);
}

MessageAnswer CMainFrame::messageBoxWithDetail(const std::string& text, const std::string& caption, MessageIcon icon,
                                               const std::string& detail) {
    return showMessage(text, caption, icon, MessageButtons::Ok, detail);
}

void CMainFrame::setStatusText(int pane, const std::string& paneText) {
    if (pane == playerfiles::PaneRate) {
        rateText_ = text(paneText);
        statusThrottle_.changed();
        return;
    }
    m_wndStatusBar->setPaneText(pane, text(paneText));
}

void CMainFrame::setProgressRange(int low, int high) {
    m_wndStatusBar->progress()->setRange(low, std::max(low, high));
    statusThrottle_.flush();
}

void CMainFrame::setProgressPos(int position) {
    progressPos_ = position;
    if (position == 0)
        statusThrottle_.flush();  // a reset shows at once
    else
        statusThrottle_.changed();
}

int CMainFrame::progressPos() { return progressPos_; }

void CMainFrame::createProgressDialog() {
    delete workProcess_;
    workProcess_ = new CWorkProcess(this, [this] { hub_.CancelCheck = 1; });
    // Files staged for the desktop's drop are copied while the file manager waits: a window
    // of ours would take the focus its menu needs; the status bar shows the progress.
    if (!heldBoxes_)
        workProcess_->show();
}

void CMainFrame::progressDialogMessage(playerfiles::ProgressCode code, long value) {
    if (workProcess_)
        workProcess_->OnMessage(code, value);
}

void CMainFrame::destroyProgressDialog() {
    statusThrottle_.flush();
    if (workProcess_) {
        workProcess_->hide();
        delete workProcess_;
    }
}

void CMainFrame::showWaitDialog(playerfiles::WaitDialog which) {
    QDialog* dialog = nullptr;
    if (which == playerfiles::WaitDialog::Delete) {
        delete delWait_;
        delWait_ = new DelWait(this);
        dialog = delWait_;
    } else {
        delete dlgWait_;
        dlgWait_ = new DlgWait(this, hub_.languageId());
        dialog = dlgWait_;
    }
    dialog->show();
    dialog->raise();
}

void CMainFrame::hideWaitDialog(playerfiles::WaitDialog which) {
    QPointer<QDialog> dialog =
        which == playerfiles::WaitDialog::Delete ? QPointer<QDialog>(delWait_) : QPointer<QDialog>(dlgWait_);
    if (dialog) {
        dialog->hide();
        delete dialog.data();
    }
}

void CMainFrame::armPollTimer() {
    pollArmed_ = true;
    ++pollArmCount_;
    if (seams_.pollTimerRuns)
        pollTimer_.start(PollPeriodMs);
}

void CMainFrame::killPollTimer() {
    pollArmed_ = false;
    pollTimer_.stop();
}

void CMainFrame::setCommandsLocked(bool locked) {
    // The bar's own lock, which says it upward to the command state.
    if (locked)
        m_wndDlgBar->DisableButton();
    else
        m_wndDlgBar->EnableButton();
}

void CMainFrame::setMemoryButtonsEnabled(bool enabled) {
    commands_.setMemoryButtons(enabled);
    updateCommandState();
}

void CMainFrame::pumpMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void CMainFrame::waitHandling(std::uint32_t ms, int flags) {
    const auto eventFlags = static_cast<QEventLoop::ProcessEventsFlags>(flags);
    const std::uint32_t start = clock_.tickCount();
    for (;;) {
        QCoreApplication::processEvents(eventFlags);
        const std::uint32_t elapsed = clock_.tickCount() - start;
        if (elapsed >= ms)
            break;
        clock_.sleep(std::min(WaitStepMs, ms - elapsed));
    }
    QCoreApplication::processEvents(eventFlags);
}

void CMainFrame::sleep(std::uint32_t ms) {
    // The operation waits for the player: the window stays drawn and its timers run, but
    // no click or key is taken until the wait is over.
    waitHandling(ms, QEventLoop::ExcludeUserInputEvents);
}

void CMainFrame::sleepPumping(std::uint32_t ms) { waitHandling(ms, QEventLoop::AllEvents); }

std::uint32_t CMainFrame::tickCount() { return clock_.tickCount(); }

int CMainFrame::playerRowCount() { return mp3List_->list()->GetItemCount(); }

std::string CMainFrame::playerRowText(int row, int column) {
    return mp3List_->list()->GetItemText(row, column).toStdString();
}

std::vector<int> CMainFrame::playerSelectedRows() { return mp3List_->list()->selectedRows(); }

void CMainFrame::deleteAllPlayerRows() { mp3List_->list()->clear(); }

void CMainFrame::insertPlayerRow(int row, const std::string& name, const std::string& size, const std::string& type) {
    CListCtrlImg* list = mp3List_->list();
    auto* item = new QTreeWidgetItem({text(name), text(size), text(type)});
    item->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    list->insertTopLevelItem(std::clamp(row, 0, list->GetItemCount()), item);
}

void CMainFrame::selectPlayerRows(const std::vector<int>& rows) { mp3List_->list()->selectRows(rows); }

std::string CMainFrame::pcFolder() { return dropped_ ? dropped_->folder : pcList_->shownFolder().toStdString(); }

std::vector<std::string> CMainFrame::pcSelectedNames() { return dropped_ ? dropped_->names : pcList_->selectedNames(); }

void CMainFrame::refillPcList() { pcList_->LoadFolder(pcList_->shownFolder()); }

void CMainFrame::stopPreview() { pcList_->StopPreview(); }

// --- LinkPollView

int CMainFrame::playerListCount() { return playerRowCount(); }

std::vector<int> CMainFrame::playerListSelection() { return playerSelectedRows(); }

void CMainFrame::refreshPlayer() { mp3Tree_->RefreshPlayer(); }

void CMainFrame::hideMemoryControls() {
    mp3Tree_->showInternalControls(false);
    mp3Tree_->showExternalControls(false);
    mp3List_->showNoPlayerNotice(seams_.devicePath);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main frame: the window of PlayerDesk and the hub of the program. It owns the link to
// the player, the player file table and the message texts (in the core's PlayerFrame), the
// three nested splitters with the four views, the command bar in its band, the status bar
// with the progress control, timer 1 (the link poll), and it is the window port
// (FrameServices) through which the player operations show their boxes, dialogs and
// progress.
//
//   +-------------+----------------------------------+
//   |             |  PC file list (CPcListView)      |
//   | PC folder   +-------------+--------------------+
//   | tree        | memory view | player file list   |
//   | (CPcTree)   | (CMp3Tree)  | (CMp3ListView)     |
//   +-------------+-------------+--------------------+

#include "desktop/BusyCounter.h"
#include "desktop/Profile.h"
#include "desktop/ShellSeams.h"
#include "ipc/MessageBus.h"
#include "link/LinkPoll.h"
#include "link/PlayerLink.h"
#include "playerfiles/FrameServices.h"
#include "playerfiles/PlayerFrame.h"
#include "shell/CommandState.h"
#include "shell/PaintThrottle.h"
#include "views/BarCommand.h"
#include "views/CommandBarMessage.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CPcListView;
class CPcTreeView;
class CMp3ListView;
class CMp3TreeView;
class ConversionHandoff;
class CTopView;
class CWorkProcess;
class DelWait;
class DragOutReport;
class DlgWait;
class FrameStatusBar;
class HelpLauncher;
class QSplitter;
class RowDrag;
class StagingFolders;
class QToolBar;

class CMainFrame : public QMainWindow, public playerfiles::FrameServices, private playerlink::LinkPollView {
    Q_OBJECT
public:
    // Builds the window and its views, identifies the player and arms the poll. The views
    // make their first display when the window is first shown.
    CMainFrame(platform::DeviceChannel& device, ShellSeams seams, QWidget* parent = nullptr);
    ~CMainFrame() override;

    playerfiles::PlayerFrame& hub() { return hub_; }
    playerlink::PlayerLink& link() { return link_; }
    const ShellSeams& seams() const { return seams_; }
    Profile& profile() { return profile_; }
    int languageId() const { return hub_.languageId(); }
    int f_connect() const { return poll_.f_connect; }

    CTopView* topView() const { return m_wndDlgBar; }
    CPcTreeView* pcTree() const { return pcTree_; }
    CPcListView* pcList() const { return pcList_; }
    CMp3TreeView* mp3Tree() const { return mp3Tree_; }
    CMp3ListView* mp3List() const { return mp3List_; }
    FrameStatusBar* statusBarPanes() const { return m_wndStatusBar; }
    RowDrag* pcRowDrag() const { return pcDrag_; }
    RowDrag* playerRowDrag() const { return mp3Drag_; }
    QSplitter* splitter(int number) const;  // 1, 2 or 3
    CWorkProcess* progressDialog() const;
    DelWait* deleteWaitDialog() const;
    DlgWait* formatWaitDialog() const;

    // Timer 1: the link poll. Arming restarts the 2000 ms period.
    void OnTimer(unsigned id);
    bool pollTimerActive() const { return pollArmed_; }
    int pollArmCount() const { return pollArmCount_; }

    // Something talks to the player or waits (a command, a memory choice, a refresh, a
    // listing): the window refuses to close and the poll's ticks do nothing meanwhile.
    BusyCounter& busyCounter() { return busy_; }
    bool busy() const { return busy_.busy() || hub_.usbcomm != 0; }

    // --- The commands and which of them are enabled: decided here alone, from what the
    // views say they saw, and applied to the command bar and the views by
    // updateCommandState().
    void runCommand(BarCommand command);
    void onCommandBarMessage(CommandBarMessage message);
    void setCommandEnabled(BarCommand command, bool enabled);
    bool commandEnabled(BarCommand command) const { return commands_.enabled(command); }

    // The voice conversion: a handoff runs from the button or the menu until its converter
    // finishes; a second one is not started meanwhile and Convert is held off.
    bool conversionRunning() const { return conversionRunning_; }
    ConversionHandoff& conversionHandoff() { return *handoff_; }
    // The PC file list's menu commands.
    void OnPlay();
    void OnStop();
    void OnG726();

    // The three pane sizes into the profile (Exit and the close box).
    void savePaneSizes();
    // Beside the described settings: the window's geometry (with its maximized state) and
    // the lists' column widths, saved when the window is destroyed. restoreWindowGeometry
    // is true when a saved geometry was applied; the column widths follow the views' first
    // display by themselves.
    void saveWindowLayout();
    bool restoreWindowGeometry();

    // Applies the saved pane sizes once (at the first resizes).
    void InitSizeCalc();
    int InitSize() const { return initSize_; }

    // A message box through the seam, owned by `owner` (this window when none is given).
    playerfiles::MessageAnswer showMessage(const std::string& text, const std::string& caption,
                                           playerfiles::MessageIcon icon,
                                           playerfiles::MessageButtons buttons = playerfiles::MessageButtons::Ok,
                                           const std::string& detail = {}, QWidget* owner = nullptr);

    // --- FrameServices: the window port of the player operations.
    playerfiles::MessageAnswer messageBox(const std::string& text, const std::string& caption,
                                          playerfiles::MessageIcon icon, playerfiles::MessageButtons buttons) override;
    playerfiles::MessageAnswer messageBoxWithDetail(const std::string& text, const std::string& caption,
                                                    playerfiles::MessageIcon icon, const std::string& detail) override;
    void setStatusText(int pane, const std::string& text) override;
    void setProgressRange(int low, int high) override;
    void setProgressPos(int position) override;
    int progressPos() override;
    void createProgressDialog() override;
    void progressDialogMessage(playerfiles::ProgressCode code, long value) override;
    void destroyProgressDialog() override;
    void showWaitDialog(playerfiles::WaitDialog which) override;
    void hideWaitDialog(playerfiles::WaitDialog which) override;
    void armPollTimer() override;
    void killPollTimer() override;
    void setCommandsLocked(bool locked) override;
    void setMemoryButtonsEnabled(bool enabled) override;
    void pumpMessages() override;
    void sleep(std::uint32_t ms) override;
    void sleepPumping(std::uint32_t ms) override;
    std::uint32_t tickCount() override;
    int playerRowCount() override;
    std::string playerRowText(int row, int column) override;
    std::vector<int> playerSelectedRows() override;
    void deleteAllPlayerRows() override;
    void insertPlayerRow(int row, const std::string& name, const std::string& size, const std::string& type) override;
    void selectPlayerRows(const std::vector<int>& rows) override;
    std::string pcFolder() override;
    std::vector<std::string> pcSelectedNames() override;
    void refillPcList() override;
    void stopPreview() override;

    // The views' first work with the player and the saved folder (identify, the first
    // listings) runs once the window has been painted the first time; true once it ran.
    bool firstWorkDone() const { return firstWorkDone_; }

signals:
    // The views' first work after the first paint is done.
    void firstWorkFinished();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Queues the views' first work (once): it runs when the event loop next turns.
    void queueFirstWork();
    void runFirstWork();

    // LinkPollView
    int playerListCount() override;
    std::vector<int> playerListSelection() override;
    void refreshPlayer() override;
    void hideMemoryControls() override;

    void OnCreateClient();
    void connectViews();
    // Delete, Enter, F5 and Ctrl+Q: each clicks the control of its described command; F6 and
    // Shift+F6 move the focus from pane to pane.
    void makeShortcuts();
    // The control of each pane that takes the focus: the folder tree, the PC list, the memory
    // view, the player list, the command bar.
    std::vector<QWidget*> paneFocusTargets() const;
    void focusPane(int step);
    // The focus is kept before a box or a command's lock and given back after: to where it
    // was, or to the list the last command worked on.
    void keepFocus();
    void restoreFocus();
    bool isAncestorOfFocus() const;
    void restoreColumnWidths();
    // Drops from the desktop's file manager onto the player list and the memory view.
    void takeDesktopDrops();
    bool desktopDropEvent(QEvent* event);
    // The player rows' drag went past the window's edge: it goes on as the desktop's drag.
    void dragPlayerRowsOut();

public:
    // Downloads `paths` (the bytes of local paths: files, and the files directly inside
    // folders) as the DownLoad command does, one folder of them after another; what is not
    // a regular file is named in a box first and left out.
    void downloadDroppedFiles(const std::vector<std::string>& paths);
    // Player rows dragged out of the window: uploads the selected rows into a new staging
    // folder as the UpLoad command does and gives the addresses of the files it holds then
    // (none when the upload was refused, failed or was cancelled before a file was whole).
    QList<QUrl> stageSelectedPlayerFiles();

private:
    // The PC side of a command run for a drop: its folder and names, offered instead of the
    // PC list's while `run` runs.
    struct DroppedFiles {
        std::string folder;
        std::vector<std::string> names;
    };
    void runOnDroppedFiles(DroppedFiles files, const std::function<void()>& run);
    std::optional<DroppedFiles> dropped_;
    // Lock, UpLoad, Unlock: the upload of a drop, as busy work.
    void uploadLocked();
    void wireRowDrags();
    void updateCommandState();
    // A PC view follows a folder by looking at it: the status bar says so, once a run.
    void sayFollowedByPolling();
    // A note in the status bar: for a while, or (`lasting`) until the next one.
    void sayNotice(const QString& words, bool lasting);
    // The player memory view is too small: its splitters give it its least size back.
    void giveMemoryViewItsLeastSize();
    void OnCreate();
    void initialPaneSizes();
    void registerOnBus();
    void makeConversionHandoff();
    void DestroyWindow();
    // Waits `ms` on the operations' clock, handling window events of `flags` meanwhile.
    void waitHandling(std::uint32_t ms, int flags);

    ShellSeams seams_;
    platform::Clock& clock_;
    Profile profile_;
    playerlink::PlayerLink link_;
    playerfiles::PlayerFrame hub_;
    playerlink::LinkPoll poll_;
    QTimer pollTimer_;
    std::unique_ptr<ipc::MessageBus> bus_;
    // The progress control's position and the rate pane change after every block; the
    // throttle shows them (the position the transfers read back is progressPos_).
    int progressPos_ = 0;
    QString rateText_;
    PaintThrottle statusThrottle_;
    bool pollArmed_ = false;
    int pollArmCount_ = 0;
    BusyCounter busy_;
    // The command state: each command's control, the views (off while a command runs),
    // the memory view's radio buttons (also off while a format runs), and the holds of a
    // delete and a conversion beside the bar's rules.
    CommandState commands_;
    // Holds every control and view off while `run` runs, keeping the focus; afterwards
    // each is as the bar's rules left it.
    void runHoldingEverything(const std::function<void()>& run);
    ConversionHandoff* handoff_ = nullptr;
    bool conversionRunning_ = false;
    void startConversion(QWidget* actingWindow);
    void setConversionRunning(bool running);
    bool pollingSaid_ = false;
    QPointer<QWidget> focusToRestore_;
    QPointer<QWidget> commandList_;  // the list the last command worked on
    int initSize_ = 0;
    bool initialUpdateDone_ = false;
    bool firstWorkQueued_ = false;
    bool firstWorkDone_ = false;
    bool destroyed_ = false;

    QSplitter* m_wndSplitter = nullptr;
    QSplitter* m_wndSplitter2 = nullptr;
    QSplitter* m_wndSplitter3 = nullptr;
    CPcTreeView* pcTree_ = nullptr;
    CPcListView* pcList_ = nullptr;
    CMp3TreeView* mp3Tree_ = nullptr;
    CMp3ListView* mp3List_ = nullptr;
    CTopView* m_wndDlgBar = nullptr;
    QToolBar* m_wndReBar = nullptr;
    FrameStatusBar* m_wndStatusBar = nullptr;
    HelpLauncher* help_ = nullptr;
    RowDrag* pcDrag_ = nullptr;
    RowDrag* mp3Drag_ = nullptr;
    QPointer<CWorkProcess> workProcess_;
    QPointer<DelWait> delWait_;
    QPointer<DlgWait> dlgWait_;
    std::unique_ptr<StagingFolders> staging_;
    // While files are staged for a drop: the boxes that only tell (OK alone), shown once the
    // desktop's drag is over; and no progress window meanwhile.
    std::optional<std::vector<MessageBoxRequest>> heldBoxes_;
    // While the desktop's drag of player rows runs: what its staging left to say.
    struct DragOut {
        bool staged = false;  // the drop asked for the files
        QString folder;       // the staging folder
        std::vector<MessageBoxRequest> boxes;
        QPointer<DragOutReport> report;  // follows whether the file manager takes the files
    };
    std::optional<DragOut> dragOut_;
    void sayHowTheDragOutWent(const DragOut& outcome, Qt::DropAction taken);
};

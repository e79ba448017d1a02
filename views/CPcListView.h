// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC file list: what the folder chosen in the PC folder tree holds (audio files only,
// or all files), with name, size, type and date; the selected files' total size (said
// upward for status pane 8); the header-click sort; the preview; and the drag of its rows
// onto the player file list, which downloads them.

#include "desktop/FolderWatch.h"
#include "views/PcFolderListing.h"

#include <QSet>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class CListCtrlImg;
class CMediaPlayer2;
class Profile;
class QMenu;

class CPcListView : public QWidget {
    Q_OBJECT
public:
    enum Column { NameColumn = 0, SizeColumn = 1, TypeColumn = 2, DateColumn = 3, ColumnCount = 4 };

    // `profile` holds the skin; `previewAudioSink` is the preview's sound output (empty:
    // the desktop's); `addWatch` adds the watch that follows the shown folder (empty: the
    // system's).
    CPcListView(int languageId, const Profile& profile, const QString& previewAudioSink,
                desktop::FolderWatch::AddWatch addWatch = {});

    // First display: the four columns, with Korean headers on a Korean system.
    void OnInitialUpdate();
    // Refills the list from `folder` (ending with '/'). An empty folder (none chosen yet)
    // leaves the list empty. The list then follows changes made to the folder elsewhere.
    void LoadFolder(const QString& folder);
    // The folder the list shows: every operation on PC files works in it.
    const QString& shownFolder() const { return shownFolder_; }
    // The names of the selected rows, in ascending row order, as the file system gives them.
    std::vector<std::string> selectedNames() const;
    // 1 when `name` ends in ".G726", ignoring case.
    static int IsVoiceFile(const QString& name);

    // Header click on `column`: sorts all rows on it in the direction m_sortAscending
    // says, then reverses that direction (one direction for all columns).
    void OnColumnClick(int column);
    // A row changed: the selected files' total size into status pane 8.
    void OnItemChanged();

    // The record of a row (its item data); null for no row.
    const PcFileInfo* rowInfo(int row) const;

    // The preview: the first selected row of the shown folder plays; Stop, a transfer or
    // the end of the file ends it. A file that cannot be played says so and ends it.
    void StartPreview();
    void StopPreview();
    CMediaPlayer2* mediaPlayer() const { return m_player; }

    // The right-click menu, "Play" (or "Playing"), "Stop", "Convert to Mp3" and the name
    // of the first selected row, its items enabled by the voice-file rule (Convert also
    // only while no conversion runs); Convert is said upward. Built anew for each right
    // click; the caller owns it.
    QMenu* buildContextMenu();
    void setConversionRunning(bool running) { conversionRunning_ = running; }

    CListCtrlImg* list() const { return list_; }

    int f_allfile = 0;        // 1: all files are listed; 0: audio files only
    int m_playing = 0;        // 1 while a preview plays
    int m_sortAscending = 0;  // direction of the next header-click sort

signals:
    // A left click on the list.
    void clicked();
    // The selected files' total size changed: its text for the status bar.
    void selectedSizeChanged(const QString& text);
    // A preview could not be played: the message that says so.
    void previewFailed(const QString& message);
    // "Convert to Mp3" of the right-click menu.
    void convertRequested();
    // The shown folder's changes are followed by looking at it every two seconds: the
    // system has no watch left to give.
    void followedByPolling();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void insertColumns();
    // Adds a row for every record, sorted ascending by name as the bytes of the system
    // code page; records of equal names keep their order.
    void insertRows();
    // Puts the rows in a new order, row r taking the row that was at rowAt[r]: texts,
    // picture, item data, selection and focus move with their rows.
    void reorderRows(const std::vector<int>& rowAt);
    void OnContextMenu(const QPoint& position);
    // Fills the rows from `records` (the list's records from now on).
    void showRecords(std::vector<PcFileInfo> records);
    // Follows the shown folder (LoadFolder calls it when the folder is another): a change
    // of its files lists it again, keeping the selection, the focus and the place where
    // their rows are still there; a file written or changed gets its new size and date in
    // its row. While a command holds the window the changes wait; they are shown when it
    // ends, however it ended.
    void watchShownFolder();
    void connectFolderWatch();
    void folderChanged(const QString& folder, bool entries, const QStringList& files);
    void showPendingChanges();
    void followShownFolder();
    void refreshFiles(const QSet<QString>& names);
    void OnEndOfStream();
    void OnPlayFailed(const QString& why);

    int languageId_;
    const Profile& profile_;
    CListCtrlImg* list_;
    CMediaPlayer2* m_player;
    QString previewName_;
    QString shownFolder_;
    std::vector<PcFileInfo> m_fileInfos;
    bool conversionRunning_ = false;
    desktop::FolderWatch* watch_;
    QString watchedFolder_;
    bool pendingEntries_ = false;  // changes not yet shown
    QSet<QString> pendingFiles_;
};

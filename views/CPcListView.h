#pragma once
// The PC file list: what the folder chosen in the PC folder tree holds (audio files only,
// or all files), with name, size, type and date; the selected files' total size in status
// pane 8; the header-click sort; and the drag of its rows onto the player file list, which
// downloads them.

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class CMainFrame;
class CListCtrlImg;

class CPcListView : public QWidget {
    Q_OBJECT
public:
    explicit CPcListView(CMainFrame& frame);

    void OnInitialUpdate();
    // Refills the list from `folder` (ending with '/'). An empty folder (none chosen yet)
    // leaves the list empty.
    void LoadFolder(const QString& folder);
    // The folder the list shows: every operation on PC files works in it.
    const QString& shownFolder() const { return shownFolder_; }
    // The names of the selected rows, in ascending row order.
    std::vector<std::string> selectedNames() const;
    // 1 when `name` ends in ".G726", ignoring case.
    static int IsVoiceFile(const QString& name);

    void StopPreview();

    CListCtrlImg* list() const { return list_; }

    int f_allfile = 0;        // 1: all files are listed; 0: audio files only
    int m_playing = 0;        // 1 while a preview plays
    int m_sortAscending = 0;  // direction of the next header-click sort

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CMainFrame& frame_;
    CListCtrlImg* list_;
    QString shownFolder_;
};

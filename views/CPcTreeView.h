#pragma once
// The PC folder tree: the PC's volumes as roots and their folders below, filled one level
// at a time as a node opens. Selecting a folder lists it in the PC file list. At start it
// reopens the folder saved when the program last closed.

#include <QString>
#include <QStringList>
#include <QWidget>

class CMainFrame;
class CTreeCtrlImg;
class QTreeWidgetItem;

class CPcTreeView : public QWidget {
    Q_OBJECT
public:
    explicit CPcTreeView(CMainFrame& frame);

    // First display: pictures, the volumes as roots, the saved folder reopened.
    void OnInitialUpdate();

    // The folder path of `item` (ending with '/'); also stored in m_curPath.
    QString ItemPath(QTreeWidgetItem* item);
    // The names of the folders in `path`, in the order the file system gives them.
    static QStringList ListSubfolders(const QString& path);
    // Reopens the folder saved under "PATH" / "DIRECTORY".
    void RestoreFolder();

    CTreeCtrlImg* tree() const { return tree_; }

    // The folder last selected, opened or closed.
    QString m_curPath;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CMainFrame& frame_;
    CTreeCtrlImg* tree_;
};

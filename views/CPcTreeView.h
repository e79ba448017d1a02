// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC folder tree: the PC's volumes as roots and their folders below, filled one level
// at a time as a node opens. A selected folder is said upward (the PC file list lists it).
// At start it reopens the folder saved when the program last closed.

#include "desktop/FolderWatch.h"
#include "desktop/PcVolumes.h"
#include "views/NameCollation.h"

#include <QIcon>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class CTreeCtrlImg;
class Profile;
class QTreeWidgetItem;

class CPcTreeView : public QWidget {
    Q_OBJECT
public:
    // The text of the child that gives a node its expand button until the node is opened.
    static constexpr const char* PlaceholderText = "0";
    // Where the profile keeps whether hidden folders are shown.
    static constexpr const char* ShowHiddenSection = "TREE";
    static constexpr const char* ShowHiddenKey = "SHOWHIDDEN";

    using VolumeSource = std::function<std::vector<PcVolume>()>;

    // `profile` holds the skin and the saved folder; `volumes` gives the roots; `addWatch`
    // adds the watches that follow the open folders (empty: the system's).
    CPcTreeView(const Profile& profile, VolumeSource volumes, desktop::FolderWatch::AddWatch addWatch = {});

    // First display: the volumes as roots. The saved folder is reopened by RestoreFolder,
    // which the frame calls once the window is on screen.
    void OnInitialUpdate();

    // The folder path of `item` (ending with '/').
    QString ItemPath(QTreeWidgetItem* item);
    // The names of the folders in `path`, in the order the file system gives them.
    static QStringList ListSubfolders(const QString& path);
    // Reopens the folder saved under "PATH" / "DIRECTORY".
    void RestoreFolder();

    // The tree opened `item`: its subfolders are read again (the list keeps showing its
    // folder).
    void OnItemExpanding(QTreeWidgetItem* item);
    // The tree closed `item`: it keeps its children until it opens again.
    void OnItemCollapsed(QTreeWidgetItem* item);

    CTreeCtrlImg* tree() const { return tree_; }

    // Folders whose names start with '.' are left out unless shown (the tree's right-click
    // item "Show Hidden Folders"; read from the profile's "TREE" / "SHOWHIDDEN" at start).
    // Changing it reads every open folder again and says so upward.
    void setShowHiddenFolders(bool shown);
    bool showsHiddenFolders() const { return showHidden_; }

    // No "current path" of the folder last opened or closed is kept: every operation on PC
    // files works in the folder the PC file list shows (folderChosen), so a download never
    // looks for a shown name in a folder that is not shown.

signals:
    // A folder was selected (its path, ending with '/').
    void folderChosen(const QString& path);
    // A left click on the tree.
    void clicked();
    // A node's children were read again.
    void childrenRebuilt();
    // The user turned the hidden folders on or off: the frame remembers it.
    void hiddenFoldersShown(bool shown);
    // An open folder is followed by looking at it every two seconds: the system has no
    // watch left to give.
    void followedByPolling();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The folder path of `item`, ending with '/'.
    static QString pathOf(const QTreeWidgetItem* item);
    // Whether `path` holds a folder the tree shows (dot-folders only when they are shown).
    bool hasShownSubfolders(const QString& path) const;
    // The folders in `path` the tree shows, in the order the file system gives them.
    QStringList shownSubfolders(const QString& path) const;
    void OnContextMenu(const QPoint& position);
    // Open folders are watched; a change merges the node's children with what the folder
    // holds now (new ones sorted in, gone ones out, the others and their children kept).
    void watchOpenFolder(QTreeWidgetItem* item);
    void folderChanged(const QString& path);
    void followChangedFolders();
    void mergeChildren(QTreeWidgetItem* item);
    void insertVolume(const PcVolume& volume);
    // Inserts an item among `parent`'s children (the roots for null) in ascending order
    // of their texts.
    QTreeWidgetItem* insertSorted(QTreeWidgetItem* parent, const QString& text, const QIcon& icon);
    void fillChildren(QTreeWidgetItem* item);
    // Whether the selected item lies below `item`.
    bool selectionBelow(const QTreeWidgetItem* item) const;
    // Opens `item` as the restore does: its children are filled, and it shows them when
    // it has any.
    void openItem(QTreeWidgetItem* item);
    void OnSelChanged();

    const Profile& profile_;
    VolumeSource volumes_;
    CTreeCtrlImg* tree_;
    QIcon folderIcon_;
    QIcon removableIcon_;
    QIcon hardDiskIcon_;
    QIcon cdRomIcon_;
    bool filling_ = false;
    const NameCollation collation_;  // the order siblings are inserted in
    bool showHidden_ = false;
    desktop::FolderWatch* folderWatch_;
    QSet<QString> changedFolders_;  // changed while a command held the window: followed afterwards
};

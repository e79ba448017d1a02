// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Driving the PC folder tree and the PC file list as a user does: clicks on tree items and
// their expand buttons, on rows and on column headers.

#include "WindowRig.h"

#include <QString>
#include <QStringList>
#include <Qt>

class CListCtrlImg;
class CTreeCtrlImg;
class QTreeWidgetItem;

namespace windowtest {

CTreeCtrlImg* pcTree(WindowRig& rig);
CListCtrlImg* pcList(WindowRig& rig);

// The tree's only root: the rig's PC folder.
QTreeWidgetItem* pcRootItem(WindowRig& rig);
// The child of `item` with this exact text; null for none.
QTreeWidgetItem* childNamed(QTreeWidgetItem* item, const QString& text);
QStringList childTexts(const QTreeWidgetItem* item);

// A left click in the middle of the item's text.
void clickItem(CTreeCtrlImg* tree, QTreeWidgetItem* item);
// A left click on the item's expand button.
void clickExpandButton(CTreeCtrlImg* tree, QTreeWidgetItem* item);
// Opens the folders of `relative` ("Music/Rock") by their expand buttons, from the root
// down; returns the last one's item (null when a folder is missing on the way).
QTreeWidgetItem* openFolders(WindowRig& rig, const QString& relative);
// Opens the way to `relative` and clicks it: the PC file list shows it. An empty
// `relative` clicks the root.
QTreeWidgetItem* showPcFolder(WindowRig& rig, const QString& relative);

// The folder path the tree and the list use for a folder below the rig's PC folder.
QString pcFolderPath(WindowRig& rig, const QString& relative);

QStringList columnTexts(const CListCtrlImg* list, int column);
void clickHeader(CListCtrlImg* list, int column);
void clickRow(CListCtrlImg* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace windowtest

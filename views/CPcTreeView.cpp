// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CPcTreeView.h"

#include "desktop/Profile.h"
#include "desktop/SvgIcon.h"
#include "platform/LanguageId.h"
#include "platform/PcFolder.h"
#include "skins/CTreeCtrlImg.h"
#include "skins/SkinRule.h"
#include "views/LeftClickWatcher.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QResizeEvent>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <utility>

namespace {

constexpr int IconSize = 16;
constexpr int KeyRestMs = 300;
constexpr int RootPathRole = Qt::UserRole;  // a root's folder path, whatever its text

QIcon picture(const char* normal, const char* selected = nullptr) {
    return desktop::svgIcon(QString::fromLatin1(normal), selected ? QString::fromLatin1(selected) : QString());
}

}  // namespace

CPcTreeView::CPcTreeView(const Profile& profile, VolumeSource volumes, desktop::FolderWatch::AddWatch addWatch)
    : QWidget(nullptr),
      profile_(profile),
      volumes_(std::move(volumes)),
      tree_(new CTreeCtrlImg(this)),
      folderIcon_(picture(":/icons/tree-folder-closed.svg", ":/icons/tree-folder-open.svg")),
      removableIcon_(picture(":/icons/drive-removable.svg")),
      hardDiskIcon_(picture(":/icons/drive-harddisk.svg")),
      cdRomIcon_(picture(":/icons/drive-cdrom.svg")),
      folderWatch_(new desktop::FolderWatch(desktop::FolderWatch::Follows::Entries, std::move(addWatch), this)) {
    setObjectName("CPcTreeView");
    tree_->setObjectName("PcTree");
    tree_->setIconSize(QSize(IconSize, IconSize));
    // What a screen reader says of the tree and of its (hidden) header.
    const QString name = tr("PC folders");
    tree_->setAccessibleName(name);
    tree_->setHeaderLabel(name);
    // Moved through by keys, the tree lists the folder the keys rest on, not each one passed.
    tree_->setKeySelectionDelay(KeyRestMs);
    connect(tree_, &QTreeWidget::itemExpanded, this, &CPcTreeView::OnItemExpanding);
    connect(tree_, &QTreeWidget::itemCollapsed, this, &CPcTreeView::OnItemCollapsed);
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &CPcTreeView::OnSelChanged);
    showHidden_ =
        profile_.GetProfileInt(QString::fromLatin1(ShowHiddenSection), QString::fromLatin1(ShowHiddenKey)) != 0;
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this, &CPcTreeView::OnContextMenu);
    new LeftClickWatcher(tree_->viewport(), [this] { emit clicked(); });
    connect(folderWatch_, &desktop::FolderWatch::changed, this, [this](const QString& path) { folderChanged(path); });
    connect(folderWatch_, &desktop::FolderWatch::pollingStarted, this, [this] { emit followedByPolling(); });
}

void CPcTreeView::OnInitialUpdate() {
    tree_->setGeometry(0, 0, std::max(0, width() - 1), std::max(0, height() - 1));
    skins::applySkin(*tree_, profile_.GetProfileString(QStringLiteral("SKIN"), QStringLiteral("EXPLORER")));
    if (volumes_)
        for (const PcVolume& volume : volumes_())
            insertVolume(volume);
    tree_->viewport()->update();
}

void CPcTreeView::insertVolume(const PcVolume& volume) {
    const QIcon& icon = volume.kind == PcVolumeKind::Removable ? removableIcon_
                        : volume.kind == PcVolumeKind::CdRom   ? cdRomIcon_
                        : volume.kind == PcVolumeKind::Folder  ? folderIcon_
                                                               : hardDiskIcon_;
    // A root shows its label, or its mount point ("/" stays "/", the others lose the
    // closing '/'); it keeps its path beside the text. The roots come in the order given:
    // places first, as a file manager lists them.
    QString text = volume.label;
    if (text.isEmpty()) {
        text = volume.rootPath;
        if (text.size() > 1 && text.endsWith('/'))
            text.chop(1);
    }
    auto* root = new QTreeWidgetItem({text});
    root->setIcon(0, icon);
    root->setData(0, RootPathRole, volume.rootPath);
    tree_->addTopLevelItem(root);
    insertSorted(root, QString::fromLatin1(PlaceholderText), folderIcon_);
}

QTreeWidgetItem* CPcTreeView::insertSorted(QTreeWidgetItem* parent, const QString& text, const QIcon& icon) {
    const int count = parent ? parent->childCount() : tree_->topLevelItemCount();
    int place = 0;
    while (place < count) {
        const QTreeWidgetItem* sibling = parent ? parent->child(place) : tree_->topLevelItem(place);
        if (collation_.less(text, sibling->text(0)))
            break;
        ++place;
    }
    auto* item = new QTreeWidgetItem({text});
    item->setIcon(0, icon);
    if (parent)
        parent->insertChild(place, item);
    else
        tree_->insertTopLevelItem(place, item);
    return item;
}

QString CPcTreeView::pathOf(const QTreeWidgetItem* item) {
    QStringList folders;
    const QTreeWidgetItem* root = item;
    for (; root && root->parent(); root = root->parent())
        folders.prepend(root->text(0));
    if (!root)
        return QString();
    const QString rootPath = root->data(0, RootPathRole).toString();
    QString path = rootPath.isEmpty() ? root->text(0) : rootPath;
    if (!path.endsWith('/'))
        path += '/';
    for (const QString& folder : folders)
        path += folder + '/';
    return path;
}

QString CPcTreeView::ItemPath(QTreeWidgetItem* item) { return pathOf(item); }

QStringList CPcTreeView::ListSubfolders(const QString& path) {
    QString folder = path;
    if (!folder.endsWith('/'))
        folder += '/';
    QStringList names;
    for (const std::string& name : platform::readPcSubfolders(QFile::encodeName(folder).toStdString()))
        names.append(QFile::decodeName(QByteArray::fromStdString(name)));
    return names;
}

QStringList CPcTreeView::shownSubfolders(const QString& path) const {
    QStringList names = ListSubfolders(path);
    if (!showHidden_)
        names.erase(
            std::remove_if(names.begin(), names.end(), [](const QString& name) { return name.startsWith('.'); }),
            names.end());
    return names;
}

bool CPcTreeView::hasShownSubfolders(const QString& path) const {
    // The first folder found is enough to give a node its expand button.
    return platform::pcFolderHasSubfolder(QFile::encodeName(path).toStdString(), showHidden_);
}

void CPcTreeView::setShowHiddenFolders(bool shown) {
    if (shown == showHidden_)
        return;
    showHidden_ = shown;
    // Every open folder is read again with the new rule.
    QList<QTreeWidgetItem*> open;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if ((*it)->isExpanded())
            open.append(*it);
    for (QTreeWidgetItem* item : open)
        if (item->treeWidget())  // not taken away by the rebuild of an open folder above it
            fillChildren(item);
    emit hiddenFoldersShown(shown);
}

void CPcTreeView::OnContextMenu(const QPoint& position) {
    QMenu menu(this);
    QAction* hidden = menu.addAction(tr("Show Hidden Folders"));
    hidden->setCheckable(true);
    hidden->setChecked(showHidden_);
    connect(hidden, &QAction::toggled, this, &CPcTreeView::setShowHiddenFolders);
    menu.exec(tree_->viewport()->mapToGlobal(position));
}

void CPcTreeView::OnItemExpanding(QTreeWidgetItem* item) {
    fillChildren(item);
    watchOpenFolder(item);
}

void CPcTreeView::OnItemCollapsed(QTreeWidgetItem* item) {
    // A closed node's children are not seen and are read again when it opens: they stay
    // as they are. The selection below it goes, as when they were rebuilt.
    if (selectionBelow(item))
        tree_->clearSelection();
    emit childrenRebuilt();
}

bool CPcTreeView::selectionBelow(const QTreeWidgetItem* item) const {
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    if (selected.isEmpty() || selected.first() == item)
        return false;
    for (const QTreeWidgetItem* up = selected.first()->parent(); up; up = up->parent())
        if (up == item)
            return true;
    return false;
}

void CPcTreeView::fillChildren(QTreeWidgetItem* item) {
    const QString path = ItemPath(item);
    QStringList names = shownSubfolders(path);
    // Rebuilding the children may take the selected folder away with them: the list goes
    // on showing its folder, and the tree shows no selection rather than another folder.
    const bool selectedBelow = selectionBelow(item);
    filling_ = true;
    qDeleteAll(item->takeChildren());
    if (selectedBelow)
        tree_->clearSelection();  // the tree moves it to a neighbour of the removed item
    // Siblings in the desktop's collation, as a sorted tree inserts them, all added in one call.
    const std::vector<QString> found(names.cbegin(), names.cend());
    names.clear();
    for (const std::size_t index : collation_.order(found))
        names.append(found[index]);
    QList<QTreeWidgetItem*> children;
    children.reserve(names.size());
    for (const QString& name : names) {
        auto* folder = new QTreeWidgetItem({name});
        folder->setIcon(0, folderIcon_);
        if (hasShownSubfolders(path + name + '/')) {
            auto* placeholder = new QTreeWidgetItem({QString::fromLatin1(PlaceholderText)});
            placeholder->setIcon(0, folderIcon_);
            folder->addChild(placeholder);
        }
        children.append(folder);
    }
    item->addChildren(children);
    filling_ = false;
    emit childrenRebuilt();
}

void CPcTreeView::openItem(QTreeWidgetItem* item) {
    if (item->childCount() > 0 && !item->isExpanded())
        item->setExpanded(true);  // the tree reports it: the children are filled
    else
        OnItemExpanding(item);
}

void CPcTreeView::RestoreFolder() {
    QString saved = profile_.GetProfileString(QStringLiteral("PATH"), QStringLiteral("DIRECTORY"));
    if (saved.isEmpty())
        return;
    if (!saved.endsWith('/'))
        saved += '/';
    // The volume the folder is on: the root whose path is the longest start of it.
    QTreeWidgetItem* item = nullptr;
    qsizetype rootLength = 0;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        const QString root = pathOf(tree_->topLevelItem(i));
        if (saved.startsWith(root) && (!item || root.size() > rootLength)) {
            item = tree_->topLevelItem(i);
            rootLength = root.size();
        }
    }
    if (!item)
        return;
    // The folders below it, each matched by its exact name.
    QStringList components = saved.mid(rootLength).split('/');
    components.removeLast();  // after the closing '/'
    for (qsizetype next = 0;; ++next) {
        tree_->setCurrentItem(item);  // selecting lists the folder
        openItem(item);
        if (next == components.size() || item->childCount() == 0)
            break;
        QTreeWidgetItem* match = nullptr;
        for (int i = 0; i < item->childCount() && !match; ++i)
            if (item->child(i)->text(0) == components[next])
                match = item->child(i);
        if (!match)
            break;
        item = match;
    }
}

void CPcTreeView::OnSelChanged() {
    if (filling_)
        return;
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    if (selected.isEmpty())
        return;
    const QString path = ItemPath(selected.first());
    emit folderChosen(path);
}

void CPcTreeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    tree_->setGeometry(0, 0, width(), height());
}

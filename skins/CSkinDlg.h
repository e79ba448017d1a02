// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Setup Environment": the three background pictures of the folder tree ("EXPLORER"), the
// PC file list ("FILELIST") and the player file list ("PLAYER"). "..." chooses a bitmap
// file for a group; "Default" (also Esc and the close box) empties the three paths and
// stays open; "Save" (also Enter) stores them and closes; "Cancel" closes without storing.
// The views read the settings at their next start.

#include <QDialog>
#include <functional>

class Profile;
class QLabel;
class QPushButton;

class CSkinDlg : public QDialog {
    Q_OBJECT
public:
    // The open-file dialog: its parent, the folder it starts in (empty: the desktop's
    // default), the file name pattern and the filter; the chosen path, or empty.
    using FileChooser = std::function<QString(QWidget* parent, const QString& initialFolder)>;

    CSkinDlg(Profile& profile, FileChooser chooseFile, QWidget* parent = nullptr);

    QLabel* explorerPath() const { return paths_[0]; }
    QLabel* fileListPath() const { return paths_[1]; }
    QLabel* playerPath() const { return paths_[2]; }
    QPushButton* searchButton(int group) const { return search_[group]; }
    QPushButton* defaultButton() const { return default_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }

    // The folder the "..." of a group starts in, from the value stored under its key.
    static QString initialFolder(int group, const QString& storedValue);

    void reject() override;  // "Default", Esc and the close box
    void accept() override;  // "Save" and Enter

    static constexpr int Groups = 3;
    static constexpr int MaxStoredPath = 259;  // characters of each path that Save stores

private:
    static QString storedText(const QString& path);
    void choose(int group);
    // Shows `path` in the group's label (and names the label by it).
    void showPath(int group, const QString& path);

    Profile& profile_;
    FileChooser chooseFile_;
    QLabel* paths_[Groups]{};
    QPushButton* search_[Groups]{};
    QPushButton* default_;
    QPushButton* save_;
    QPushButton* cancel_;
};

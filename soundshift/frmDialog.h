// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The converter's window, "Riduv or Er3 Eravovade": the list of voice files PlayerDesk
// hands over, "Convert Now!" and "Cancel", the name being converted, the progress bar and
// a status bar of two panes (percent; file number " / " batch total). Outside the designed
// area (reachable by enlarging the window) lie the settings groups and the event log.
//
// The batch converts each listed voice file into the same path with ".mp3" appended, and
// then tells PlayerDesk it has finished and closes, which ends the program.

#include "ipc/ConversionMessages.h"
#include "ipc/MessageBus.h"
#include "soundshift/ConversionComponent.h"
#include "soundshift/ConverterSettings.h"

#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSlider;
class QTreeWidget;

namespace soundshift {

// What the form asks of the outside, so that tests can stand in for it.
struct ConverterSeams {
    // A message box with an OK button.
    std::function<void(const QString& text, const QString& caption, QMessageBox::Icon icon)> messageBox;
    // WM_CNV_COMPLETED to the PlayerDesk that handed over the batch.
    std::function<void()> sendCompleted;
};

class frmDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* Title = conversion::ConverterTitle;
    // The caption of the converter's boxes.
    static constexpr const char* ProgramTitle = QT_TRANSLATE_NOOP("soundshift::frmDialog", "SoundShift");

    frmDialog(std::unique_ptr<ConversionComponent> component, ConverterSeams seams);
    ~frmDialog() override;

    // The messages of PlayerDesk (WM_CNV_COUNT, WM_COPYDATA, WM_CNV_START, WM_CNV_QUIT).
    std::int64_t WindowProc(const ipc::BusMessage& message, const ipc::BusPeer& sender);

    void Convert_Click();
    void cmdCancel_Click();
    // Hands the settings to the component and shows its format texts.
    void SetFormats();
    // Adds one entry to the event log: image 1 a conversion step, 2 a setting, 3 an error.
    void logEvent(const QString& text, int image);

    ConverterSettings settings;
    short batchTotal = 0;
    bool batchRunning() const { return batchRunning_; }
    bool stopped() const { return stopped_; }
    // The paths of the list, as the file system's own bytes.
    const std::vector<std::string>& paths() const { return paths_; }
    ConversionComponent* component() const { return SoundShift1.get(); }

    // The controls.
    QPushButton* Convert;
    QPushButton* cmdCancel;
    QCheckBox* Information;
    QLabel* lblname;
    QListWidget* lstFilename;
    QProgressBar* PrgBar;
    QLabel* statusPane1;
    QLabel* statusPane2;
    QTreeWidget* ListView1;
    QButtonGroup* g726Options;
    QButtonGroup* frequencyOptions;
    QButtonGroup* channelOptions;
    QButtonGroup* bitrateOptions;
    QLineEdit* g726Text;
    QLineEdit* mp3Text;
    QPushButton* advanced;
    QLineEdit* titleField;
    QLineEdit* albumField;
    QLineEdit* artistField;
    QLineEdit* yearField;
    QComboBox* genreField;
    QSlider* startSlider;
    QSlider* endSlider;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Groups that lie beyond the window's edges are hidden until the window reaches them,
    // so that a screen reader is not told of controls nobody sees.
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class StopRequest { None, Cancel, Close, Quit };

    void buildConvertArea();
    void buildSettingsGroups();
    void RefreshInformation();
    void ConvertToMP3();
    // "current / batchTotal" in the count pane.
    void setCountPane(long current);
    void finishAfterStop();
    void addPath(const std::string& path);

    std::unique_ptr<ConversionComponent> SoundShift1;
    ConverterSeams seams_;
    std::string FileName;
    std::string FileString;
    std::vector<std::string> paths_;
    long countPaneFile_ = 0;  // the file number the count pane shows
    bool batchRunning_ = false;
    bool converting_ = false;
    bool stopped_ = false;
    bool closing_ = false;
    StopRequest stop_ = StopRequest::None;
};

}  // namespace soundshift

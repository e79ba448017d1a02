// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/frmDialog.h"

#include "ipc/ConversionMessages.h"
#include "soundshift/GenreList.h"
#include "soundshift/NumberText.h"
#include "soundshift/frmMP3.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <sys/stat.h>

namespace soundshift {

namespace {

// The window is a frame to a screen reader (a plain top-level widget would be a "filler").
QAccessibleInterface* frameRole(const QString& className, QObject* object) {
    if (className == QStringLiteral("soundshift::frmDialog") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

using namespace conversion;

// The form was laid out in twips; 15 twips make one pixel.
constexpr int twips(int value) { return value / 15; }
QRect twipRect(int x, int y, int w, int h) { return {twips(x), twips(y), twips(w), twips(h)}; }

constexpr int ClientWidth = 5250;
constexpr int ClientHeight = 4170;
constexpr int SettingsLeft = 5400;  // the settings groups start right of the designed area
constexpr int ProgressMax = 100;
constexpr int PositionMax = 100;
constexpr double ListFontPoints = 11.25;
constexpr int StatusBarHeight = 22;

// The values start at 1 because logEvent takes one off to index its pictures, so the order here
// and there must agree.
enum LogImage { ImageStep = 1, ImageSetting = 2, ImageError = 3 };

const int Frequencies[] = {8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000};
const int Bitrates[] = {16, 32, 48, 64, 96, 112, 128, 192, 256};
const char* const G726Labels[] = {
    QT_TRANSLATE_NOOP("soundshift::frmDialog", "16 kbps"), QT_TRANSLATE_NOOP("soundshift::frmDialog", "24 kbps"),
    QT_TRANSLATE_NOOP("soundshift::frmDialog", "32 kbps"), QT_TRANSLATE_NOOP("soundshift::frmDialog", "40 kbps")};
const int G726Kbps[] = {16, 24, 32, 40};

QFont gulim(bool bold) {
    QFont font(QStringLiteral("Gulim"));
    font.setPointSizeF(ListFontPoints);
    font.setBold(bold);
    return font;
}

// Any failure of stat counts as missing, including a folder that may not be searched. A directory
// counts as existing.
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The text may stand anywhere in the path and in any case, so both "A.G726" and "a.g726.old" pass.
bool containsVoiceExtension(const std::string& path) {
    return QString::fromLocal8Bit(path).contains(QStringLiteral(".g726"), Qt::CaseInsensitive);
}

// The display form of a path kept as the file system's bytes.
QString shown(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// Gives the buttons the ids 0, 1, 2 and so on in the order of the options, which the click
// handlers use as array indexes. Columns hold five buttons: option 6 goes to column 1, row 1, at x
// = 8 + 70 = 78 and y = 18 + 18 = 36. A `checked` outside the list leaves all of them unmarked.
// The box belongs to `parent` and the group to the box, so Qt deletes them with the window.
QButtonGroup* optionGroup(QWidget* parent, const QString& caption, const QRect& place, const QStringList& options,
                          int checked, QGroupBox** boxOut = nullptr) {
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(place);
    auto* group = new QButtonGroup(box);
    constexpr int Row = 18, Top = 18, Left = 8, ColumnWidth = 70, RowsPerColumn = 5;
    for (int i = 0; i < options.size(); ++i) {
        auto* button = new QRadioButton(options[i], box);
        button->move(Left + (i / RowsPerColumn) * ColumnWidth, Top + (i % RowsPerColumn) * Row);
        group->addButton(button, i);
        button->setChecked(i == checked);
    }
    if (boxOut)
        *boxOut = box;
    return group;
}

}  // namespace

frmDialog::frmDialog(std::unique_ptr<ConversionComponent> component, ConverterSeams seams)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      SoundShift1(std::move(component)),
      seams_(std::move(seams)) {
    setObjectName("frmDialog");
    static const bool roleInstalled = [] {
        QAccessible::installFactory(frameRole);
        return true;
    }();
    static_cast<void>(roleInstalled);
    // The title is the converter's name on the message bus, by which PlayerDesk finds it:
    // a name, the same in every language.
    setWindowTitle(QString::fromUtf8(Title));
    resize(twips(ClientWidth), twips(ClientHeight) + StatusBarHeight);
    // The whole form and its status bar: a tiling window manager gives it no less (or
    // floats it), instead of cutting the form off.
    setMinimumSize(size());
    buildConvertArea();
    buildSettingsGroups();

    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    SoundShift1->ConvertBlock = [this](int percent) {
        statusPane1->setText(tr("%1 %").arg(Str(percent)));
        PrgBar->setValue(std::clamp(percent, 0, ProgressMax));
        // The window repaints and its Cancel works while a file converts.
        QCoreApplication::processEvents();
    };
    SoundShift1->Error = [this](int code) { logEvent(tr("Error: %1").arg(Str(code)), ImageError); };

    // Start values, handed over; the tag fields from the component.
    SetFormats();
    RefreshInformation();
    SoundShift1->StartPosition = startSlider->value();
    SoundShift1->EndPosition = endSlider->value();
}

frmDialog::~frmDialog() = default;

void frmDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QGroupBox* group : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly))
        group->setVisible(rect().intersects(group->geometry()));
}

void frmDialog::buildConvertArea() {
    //: The window reads in English in every language, as it always has: so do its other
    //: captions, buttons, options, boxes and event log. The screen reader names it has of
    //: its own (no caption on the screen says them) follow the language.
    auto* group = new QGroupBox(tr("Convert"), this);
    group->setGeometry(twipRect(120, 0, 4875, 915));
    Convert = new QPushButton(tr("Convert Now!"), group);
    Convert->setObjectName("Convert");
    Convert->setGeometry(twipRect(120, 225, 2925, 510));
    cmdCancel = new QPushButton(tr("Cancel"), group);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setGeometry(twipRect(3120, 240, 1575, 495));
    for (QPushButton* button : {Convert, cmdCancel}) {
        button->setFont(gulim(true));
        button->setStyleSheet(QStringLiteral("background-color: white;"));
    }
    Information = new QCheckBox(tr("Information"), group);
    Information->setVisible(false);

    lblname = new QLabel(this);
    lblname->setObjectName("lblname");
    lblname->setGeometry(twipRect(120, 1080, 4815, 255));
    lblname->setAlignment(Qt::AlignCenter);
    lblname->setAutoFillBackground(true);
    lblname->setStyleSheet(QStringLiteral("background-color: black; color: rgb(0, 255, 255);"));
    //: A screen reader's name, shown nowhere on the screen: in the program's language.
    lblname->setAccessibleName(tr("No file being converted"));

    lstFilename = new QListWidget(this);
    lstFilename->setObjectName("lstFilename");
    lstFilename->setGeometry(twipRect(120, 1560, 4815, 1635));
    lstFilename->setFont(gulim(false));
    //: A screen reader's name, shown nowhere on the screen: in the program's language.
    lstFilename->setAccessibleName(tr("Voice files"));

    PrgBar = new QProgressBar(this);
    PrgBar->setObjectName("PrgBar");
    PrgBar->setGeometry(twipRect(120, 3360, 4815, 255));
    PrgBar->setRange(0, ProgressMax);
    PrgBar->setValue(0);
    PrgBar->setTextVisible(false);
    //: A screen reader's name, shown nowhere on the screen: in the program's language.
    PrgBar->setAccessibleName(tr("Progress"));

    auto* bar = new QWidget(this);
    bar->setObjectName("StatusBar1");
    bar->setGeometry(0, twips(ClientHeight), twips(ClientWidth), StatusBarHeight);
    statusPane1 = new QLabel(bar);
    statusPane2 = new QLabel(bar);
    statusPane1->setGeometry(2, 2, twips(ClientWidth) / 2 - 4, StatusBarHeight - 4);
    statusPane2->setGeometry(twips(ClientWidth) / 2, 2, twips(ClientWidth) / 2 - 4, StatusBarHeight - 4);
    for (QLabel* pane : {statusPane1, statusPane2})
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    //: A screen reader's name, shown nowhere on the screen: in the program's language.
    statusPane1->setAccessibleName(tr("Progress of the file"));
    //: A screen reader's name, shown nowhere on the screen: in the program's language.
    statusPane2->setAccessibleName(tr("File of the batch"));

    connect(Convert, &QPushButton::clicked, this, &frmDialog::Convert_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDialog::cmdCancel_Click);
}

void frmDialog::buildSettingsGroups() {
    QStringList g726;
    for (const char* label : G726Labels)
        g726 << tr(label);
    QGroupBox* g726Box = nullptr;
    g726Options = optionGroup(this, tr("CCUIT G.726 "), twipRect(SettingsLeft, 0, 3000, 2100), g726,
                              settings.G726Bits - 1, &g726Box);
    g726Text = new QLineEdit(g726Box);
    g726Text->setReadOnly(true);
    //: A screen reader's name, shown nowhere on the screen: in the program's language.
    g726Text->setAccessibleName(tr("G.726 format"));
    g726Text->setGeometry(8, 112, twips(3000) - 16, 22);
    connect(g726Options, &QButtonGroup::idClicked, this, [this](int id) {
        settings.G726Bits = static_cast<short>(id + 1);
        logEvent(tr("Set G726 Bitrate: %1 Kbps").arg(Str(G726Kbps[id])), ImageSetting);
        SetFormats();
    });

    const QStringList frequencies = {"8000", "11025 ", "16000", "22050", "24000", "32000", "44100", "48000"};
    frequencyOptions = optionGroup(this, tr("Conversion frequency (kHz)"), twipRect(SettingsLeft + 3120, 0, 3000, 2100),
                                   frequencies, 6);
    connect(frequencyOptions, &QButtonGroup::idClicked, this, [this](int id) {
        settings.Freq = Frequencies[id];
        logEvent(tr("Set Frequency: %1 Hz").arg(Str(settings.Freq)), ImageSetting);
        SetFormats();
    });

    channelOptions =
        optionGroup(this, tr("nChannels"), twipRect(SettingsLeft + 6240, 0, 1500, 2100), {tr("Mono"), tr("Stereo")}, 1);
    connect(channelOptions, &QButtonGroup::idClicked, this, [this](int id) {
        settings.nChannels = id + 1;
        logEvent(id == 0 ? tr("Set Mono") : tr("Set Stereo"), ImageSetting);
        SetFormats();
    });

    QStringList bitrates;
    for (int kbps : Bitrates)
        bitrates << QString::number(kbps);
    QGroupBox* bitrateBox = nullptr;
    // "128" is marked at start while 32 is used until the user chooses.
    bitrateOptions =
        optionGroup(this, tr("MP3 Bitrate (Kbps)"), twipRect(SettingsLeft, 2200, 4500, 2100), bitrates, 6, &bitrateBox);
    mp3Text = new QLineEdit(bitrateBox);
    mp3Text->setReadOnly(true);
    //: A screen reader's name, shown nowhere on the screen: in the program's language.
    mp3Text->setAccessibleName(tr("MP3 format"));
    mp3Text->setGeometry(8, 112, twips(4500) - 16, 22);
    advanced = new QPushButton(tr("Advanced"), bitrateBox);
    advanced->setGeometry(twips(4500) - 90, 18, 80, 26);
    connect(bitrateOptions, &QButtonGroup::idClicked, this, [this](int id) {
        settings.MP3Kbps = static_cast<short>(Bitrates[id]);
        logEvent(tr("Set Mp3 Bitrate: %1 Kbps").arg(Str(settings.MP3Kbps)), ImageSetting);
        SetFormats();
    });
    connect(advanced, &QPushButton::clicked, this, [this] {
        frmMP3 dialog(settings, this);
        dialog.exec();
        SetFormats();  // the dialog's choices reach the component when it closes
        logEvent(tr("Set Advanced MP3 Option"), ImageSetting);
    });

    auto* info = new QGroupBox(tr("Extra Information"), this);
    info->setGeometry(twipRect(SettingsLeft + 4620, 2200, 4500, 2100));
    struct Field {
        const char* label;
        QLineEdit** field;
    } fields[] = {{QT_TR_NOOP("Title:"), &titleField},
                  {QT_TR_NOOP("Album:"), &albumField},
                  {QT_TR_NOOP("Artist:"), &artistField},
                  {QT_TR_NOOP("Year:"), &yearField}};
    constexpr int FieldRow = 24, FieldTop = 20, LabelWidth = 50;
    int row = 0;
    for (const Field& f : fields) {
        auto* label = new QLabel(tr(f.label), info);
        label->setGeometry(8, FieldTop + row * FieldRow, LabelWidth, 20);
        *f.field = new QLineEdit(info);
        label->setBuddy(*f.field);  // a screen reader names the box by its label
        (*f.field)->setGeometry(8 + LabelWidth, FieldTop + row * FieldRow, twips(4500) - LabelWidth - 20, 20);
        ++row;
    }
    auto* genreLabel = new QLabel(tr("Genre:"), info);
    genreLabel->setGeometry(8, FieldTop + row * FieldRow, LabelWidth, 20);
    genreField = new QComboBox(info);
    genreField->addItems(genreList());
    genreField->setGeometry(8 + LabelWidth, FieldTop + row * FieldRow, twips(4500) - LabelWidth - 20, 22);
    genreLabel->setBuddy(genreField);

    connect(titleField, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (Information->isChecked())
            SoundShift1->Title = text.toStdString();
    });
    connect(albumField, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (Information->isChecked())
            SoundShift1->Album = text.toStdString();
    });
    connect(artistField, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (Information->isChecked())
            SoundShift1->Artist = text.toStdString();
    });
    connect(yearField, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool number = false;
        const int year = text.toInt(&number);
        if (!number) {
            yearField->setText(QString::number(SoundShift1->Year));  // not a number: the year goes back
            return;
        }
        if (Information->isChecked())
            SoundShift1->Year = year;
    });
    connect(genreField, &QComboBox::activated, this, [this](int position) {
        if (Information->isChecked())
            SoundShift1->Genre = position;
    });
    connect(Information, &QCheckBox::clicked, this, [this](bool checked) {
        SoundShift1->InformationEnabled = checked;
        RefreshInformation();
    });

    auto* positions = new QGroupBox(tr("Select File Position"), this);
    positions->setGeometry(twipRect(SettingsLeft, 4400, 9120, 1200));
    auto* startLabel = new QLabel(tr("StartPosition:"), positions);
    startLabel->setGeometry(8, 20, 90, 20);
    startSlider = new QSlider(Qt::Horizontal, positions);
    startSlider->setGeometry(100, 20, twips(9120) - 120, 20);
    startLabel->setBuddy(startSlider);
    auto* endLabel = new QLabel(tr("EndPosition:"), positions);
    endLabel->setGeometry(8, 46, 90, 20);
    endSlider = new QSlider(Qt::Horizontal, positions);
    endSlider->setGeometry(100, 46, twips(9120) - 120, 20);
    endLabel->setBuddy(endSlider);
    for (QSlider* slider : {startSlider, endSlider})
        slider->setRange(0, PositionMax);
    startSlider->setValue(0);
    endSlider->setValue(PositionMax);
    connect(startSlider, &QSlider::valueChanged, this, [this](int value) { SoundShift1->StartPosition = value; });
    connect(endSlider, &QSlider::valueChanged, this, [this](int value) { SoundShift1->EndPosition = value; });

    auto* events = new QGroupBox(tr("Events"), this);
    events->setGeometry(twipRect(120, ClientHeight + 600, 9000, 2400));
    ListView1 = new QTreeWidget(events);
    ListView1->setObjectName("ListView1");
    ListView1->setGeometry(8, 18, twips(9000) - 16, twips(2400) - 26);
    ListView1->setHeaderLabels({tr("Res"), tr("Time"), tr("Operation")});
    ListView1->setRootIsDecorated(false);
    ListView1->setAccessibleName(tr("Events"));  // named by its group's caption
}

void frmDialog::SetFormats() {
    // The settings go in first, because the two texts are read back from the component and would
    // otherwise describe the previous formats.
    applySettings(*SoundShift1, settings);
    mp3Text->setText(QString::fromStdString(SoundShift1->Mp3FormatText()));
    g726Text->setText(QString::fromStdString(SoundShift1->G726FormatText()));
}

void frmDialog::RefreshInformation() {
    const bool enabled = SoundShift1->InformationEnabled;
    for (QWidget* field :
         {static_cast<QWidget*>(titleField), static_cast<QWidget*>(albumField), static_cast<QWidget*>(artistField),
          static_cast<QWidget*>(yearField), static_cast<QWidget*>(genreField)})
        field->setEnabled(enabled);
    if (enabled) {
        Information->setChecked(true);
        titleField->setText(QString::fromStdString(SoundShift1->Title));
        albumField->setText(QString::fromStdString(SoundShift1->Album));
        artistField->setText(QString::fromStdString(SoundShift1->Artist));
        yearField->setText(QString::number(SoundShift1->Year));
        // The list shows the nearest entry for a genre outside it, while the component keeps its
        // own number until the user picks another.
        genreField->setCurrentIndex(std::clamp(SoundShift1->Genre, 0, GenreCount - 1));
    } else {
        // Clearing touches the fields alone. The component still holds its tags, and enabling the
        // information again shows them.
        Information->setChecked(false);
        for (QLineEdit* field : {titleField, albumField, artistField, yearField})
            field->clear();
    }
}

void frmDialog::logEvent(const QString& text, int image) {
    static const QStyle::StandardPixmap Pictures[] = {QStyle::SP_MediaPlay, QStyle::SP_FileDialogDetailedView,
                                                      QStyle::SP_MessageBoxCritical};
    // Constructing the item with the tree as parent appends it and gives the tree ownership. The
    // first column stays without text and carries the picture.
    auto* entry =
        new QTreeWidgetItem(ListView1, {QString(), QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), text});
    // Guards the table index: image 3 takes Pictures[2], and a number outside 1 to 3 makes an
    // entry without a picture.
    if (image >= ImageStep && image <= ImageError)
        entry->setIcon(0, style()->standardIcon(Pictures[image - 1]));
    ListView1->scrollToItem(entry);
}

void frmDialog::setCountPane(long current) {
    countPaneFile_ = current;
    statusPane2->setText(tr("%1 / %2").arg(current).arg(batchTotal));
}

void frmDialog::addPath(const std::string& path) {
    // The bytes are kept next to the displayed name because decoding may lose bytes that are not
    // valid text. The batch opens files by paths_, never by the text of the list.
    paths_.push_back(path);
    lstFilename->addItem(shown(path));
}

std::int64_t frmDialog::WindowProc(const ipc::BusMessage& message, const ipc::BusPeer&) {
    switch (message.id) {
    case WM_CNV_COUNT:
        batchTotal = static_cast<short>(message.lParam);
        // During a batch the pane keeps the number of the file being converted; before
        // one, no file is.
        setCountPane(batchRunning_ ? countPaneFile_ : 0);
        break;
    case WM_COPYDATA: {
        // One voice file: tag 4, the path with its closing zero in at most 512 bytes. Any
        // other record is refused.
        if (!message.copyData || message.copyData->tag != VoiceFileTag)
            return 0;
        const std::vector<std::uint8_t>& bytes = message.copyData->bytes;
        if (bytes.empty() || bytes.size() > MaxPathRecordBytes || bytes.back() != 0)
            return 0;
        const std::string path(bytes.begin(), bytes.end() - 1);
        if (path.empty() || path.find('\0') != std::string::npos)
            return 0;
        addPath(path);
        return 1;
    }
    case WM_CNV_START:
        // Run after the sender has its answer: a batch takes minutes, a send does not.
        QTimer::singleShot(0, this, [this] {
            if (batchRunning_)
                return;  // a second start while a batch runs is ignored
            PrgBar->setValue(0);
            Convert_Click();
        });
        break;
    case WM_CNV_QUIT:
        QTimer::singleShot(0, this, [this] {
            stop_ = StopRequest::Quit;
            if (converting_)
                SoundShift1->AbortConversion();  // the program ends once the conversion has returned
            else
                close();
        });
        break;
    default: break;
    }
    return 0;
}

void frmDialog::Convert_Click() {
    if (batchRunning_ || stopped_)
        return;
    batchRunning_ = true;
    Convert->setEnabled(false);
    // Files that arrive while the batch runs are converted too: the list is taken until it
    // is exhausted.
    for (std::size_t i = 0; i < paths_.size() && stop_ == StopRequest::None; ++i) {
        setCountPane(static_cast<long>(i + 1));
        FileName = paths_[i];
        lblname->setText(shown(FileName));
        lblname->setAccessibleName(lblname->text());
        if (!exists(FileName)) {
            seams_.messageBox(tr("Invalid input file name: %1").arg(shown(FileName)), tr(ProgramTitle),
                              QMessageBox::Critical);
            batchRunning_ = false;
            stopped_ = true;
            return;  // stopped: the window stays open, nothing more is converted
        }
        if (!containsVoiceExtension(FileName)) {
            batchRunning_ = false;
            stopped_ = true;
            return;
        }
        if (exists(FileName + ".mp3")) {
            seams_.messageBox(tr("It's overlap file exist."), tr("Warning"), QMessageBox::Critical);
            break;
        }
        FileString = FileName;
        Convert->setText(tr("Waiting for convert..."));
        ConvertToMP3();
        statusPane1->clear();
        PrgBar->setValue(0);
    }
    Convert->setText(tr("Convert Now!"));
    batchRunning_ = false;
    finishAfterStop();
}

void frmDialog::finishAfterStop() {
    // The end of a batch, Cancel and the close box all tell PlayerDesk and close; a quit
    // closes without a word.
    if (stop_ != StopRequest::Quit && seams_.sendCompleted)
        seams_.sendCompleted();
    close();
}

void frmDialog::ConvertToMP3() {
    const std::string output = FileString + ".mp3";
    logEvent(tr("Convert: %1").arg(shown(FileName)), ImageStep);
    converting_ = true;
    const ConversionError error = SoundShift1->ConvertFileToMp3(FileName, output);
    converting_ = false;
    if (!error || error.number == ErrorFileNotFound || error.number == ErrorUserInterrupt)
        return;
    // The reason is the component's own text.
    seams_.messageBox(QString::number(error.number) + ' ' + QString::fromStdString(error.description), tr(ProgramTitle),
                      QMessageBox::NoIcon);
}

void frmDialog::cmdCancel_Click() {
    // An earlier request stays in force, so pressing Cancel after a quit message does not bring
    // back the completion message.
    if (stop_ == StopRequest::None)
        stop_ = StopRequest::Cancel;
    SoundShift1->AbortConversion();
    // During a conversion the batch finishes (tells PlayerDesk, closes) once it returns.
    if (!converting_)
        finishAfterStop();
}

void frmDialog::closeEvent(QCloseEvent* event) {
    // Runs inside ConvertFileToMp3 when the user closes the window during a conversion, through
    // the event handling in ConvertBlock.
    if (converting_) {
        // The component is busy under this handler: stop it, and close when it returns.
        if (stop_ == StopRequest::None)
            stop_ = StopRequest::Close;
        SoundShift1->AbortConversion();
        // Refusing the event keeps the window alive until the component returns. The loop in
        // Convert_Click then sees stop_ and ends, and finishAfterStop calls close() again, this
        // time with converting_ false.
        event->ignore();
        return;
    }
    if (!closing_) {
        closing_ = true;
        if (stop_ != StopRequest::Quit && seams_.sendCompleted)
            seams_.sendCompleted();
    }
    event->accept();
}

}  // namespace soundshift

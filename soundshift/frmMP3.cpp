// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundshift/frmMP3.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace soundshift {

namespace {

// Builds the controls, sets them from the stored settings, and only then connects the signals that
// write changes back. Button ids carry the values: for stereo type and quality the id itself is
// stored, while the highest bit rate goes through a table. The settings object is held by
// reference and written directly, so it has to outlive the dialog, and no step here takes changes
// back. One routine keeps the variable bit rate flag, its caption and the dependent controls in
// step.
constexpr int VbrQualityBest = 0;
constexpr int VbrQualityLeast = 9;
// Indexed by button id minus one, so the order must match the four options given in the
// constructor: id 3 stands for 256.
constexpr int VbrMaxRates[] = {128, 192, 256, 320};

// Ids count from 1 in the order of the options, so reordering a list changes what the stored
// numbers mean. The new button group is handed back through the reference and belongs to the box.
QGroupBox* optionGroup(QWidget* parent, const QString& caption, QButtonGroup*& group,
                       std::initializer_list<const char*> options) {
    auto* box = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    int id = 1;
    for (const char* option : options) {
        auto* button = new QRadioButton(frmMP3::tr(option), box);
        group->addButton(button, id++);
        layout->addWidget(button);
    }
    return box;
}

}  // namespace

frmMP3::frmMP3(ConverterSettings& settings, QWidget* owner) : QDialog(owner), settings_(settings) {
    setObjectName("frmMP3");
    //: The dialog reads in English in every language, as it always has: so do its other
    //: captions and options.
    setWindowTitle(tr("MP3 Advanced Option"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(
        optionGroup(this, tr("Type Stereo"), typeStereo_, {QT_TR_NOOP("Dual Stereo"), QT_TR_NOOP("Join Stereo")}), 0,
        0);
    grid->addWidget(optionGroup(this, tr("Quality/Speed"), quality_,
                                {QT_TR_NOOP("Low/Fast"), QT_TR_NOOP("Normal/Middle"), QT_TR_NOOP("High/Slowly")}),
                    0, 1);

    auto* vbrBox = new QGroupBox(tr("VBREnabled"), this);
    auto* vbrLayout = new QVBoxLayout(vbrBox);
    vbrEnabled_ = new QCheckBox(tr("No"), vbrBox);
    vbrLayout->addWidget(vbrEnabled_);
    grid->addWidget(vbrBox, 1, 0);

    auto* qualityBox = new QGroupBox(tr("VBRQuality"), this);
    auto* qualityLayout = new QVBoxLayout(qualityBox);
    vbrQuality_ = new QSpinBox(qualityBox);  // an up-down with its text box
    vbrQuality_->setRange(VbrQualityBest, VbrQualityLeast);
    vbrQuality_->setAlignment(Qt::AlignRight);
    qualityLayout->addWidget(vbrQuality_);
    grid->addWidget(qualityBox, 1, 1);

    grid->addWidget(
        optionGroup(this, tr("VBR Max bitrate"), vbrMax_,
                    {QT_TR_NOOP("128 Kbps"), QT_TR_NOOP("192 Kbps"), QT_TR_NOOP("256 Kbps"), QT_TR_NOOP("320 Kbps")}),
        2, 0, 1, 2);

    // The options that match the settings.
    if (QAbstractButton* b = quality_->button(settings_.MP3Quality))
        b->setChecked(true);
    // A stored number without a button, such as 0, gives a null pointer here and leaves the group
    // with nothing checked.
    if (QAbstractButton* b = typeStereo_->button(settings_.MP3Channel))
        b->setChecked(true);
    // A stored rate that is not in the table leaves all four buttons unchecked, and the setting
    // keeps its value until one is clicked.
    for (int i = 0; i < 4; ++i)
        if (VbrMaxRates[i] == settings_.MP3VBRMaxBitrate)
            vbrMax_->button(i + 1)->setChecked(true);
    // The spin box signals programmatic changes too, so this must stay ahead of the connection
    // below; otherwise a value clamped to 0..9 would be written back merely by opening the dialog.
    vbrQuality_->setValue(settings_.MP3VBRQuality);
    vbrEnabled_->setChecked(settings_.MP3VBREnabled);
    applyVbrCheck();

    connect(typeStereo_, &QButtonGroup::idClicked, this,
            [this](int id) { settings_.MP3Channel = static_cast<short>(id); });
    connect(quality_, &QButtonGroup::idClicked, this,
            [this](int id) { settings_.MP3Quality = static_cast<short>(id); });
    connect(vbrMax_, &QButtonGroup::idClicked, this,
            [this](int id) { settings_.MP3VBRMaxBitrate = static_cast<short>(VbrMaxRates[id - 1]); });
    connect(vbrQuality_, &QSpinBox::valueChanged, this,
            [this](int value) { settings_.MP3VBRQuality = static_cast<short>(value); });
    connect(vbrEnabled_, &QCheckBox::clicked, this, [this] { applyVbrCheck(); });
}

// Runs once while the dialog is built and again on each click of the check box. Switching off only
// disables the dependent controls: their chosen rate and quality stay in the settings and are
// there again when it is switched on.
void frmMP3::applyVbrCheck() {
    const bool on = vbrEnabled_->isChecked();
    settings_.MP3VBREnabled = on;
    vbrEnabled_->setText(on ? tr("Yes") : tr("No"));
    for (QAbstractButton* button : vbrMax_->buttons())
        button->setEnabled(on);
    vbrQuality_->setEnabled(on);
}

}  // namespace soundshift

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "MP3 Advanced Option": the stereo type, quality/speed, variable bit rate on or off, its
// quality and its highest bit rate. Each click changes the main form's settings at once;
// they reach the conversion component when the dialog closes.

#include "soundshift/ConverterSettings.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QSpinBox;

namespace soundshift {

class frmMP3 : public QDialog {
    Q_OBJECT
public:
    frmMP3(ConverterSettings& settings, QWidget* owner);

    QButtonGroup* typeStereo() const { return typeStereo_; }
    QButtonGroup* qualitySpeed() const { return quality_; }
    QButtonGroup* vbrMaxBitrate() const { return vbrMax_; }
    QCheckBox* vbrEnabled() const { return vbrEnabled_; }
    QSpinBox* vbrQuality() const { return vbrQuality_; }

private:
    void applyVbrCheck();

    ConverterSettings& settings_;
    QButtonGroup* typeStereo_;
    QButtonGroup* quality_;
    QButtonGroup* vbrMax_;
    QCheckBox* vbrEnabled_;
    QSpinBox* vbrQuality_;
};

}  // namespace soundshift

#pragma once

#include "app/dialogs/ThresholdDialog.h"

namespace levora {

// Volume area correction on or off and how far below the target it acts.
// Created once at start-up and kept for the whole run; shown modally from a menu.
class VolumeRangeDialog : public ThresholdDialog {
public:
    explicit VolumeRangeDialog(QWidget* parent = nullptr);

    QCheckBox* IsVolumeAreaCorrectionSettingCBox() const { return CheckBox; }
    QComboBox* VolumeAreaCorrectionSettingCBox() const { return ThresholdList; }
};

} // namespace levora

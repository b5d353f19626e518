#pragma once

#include "dialogs/ThresholdSettingForm.h"

namespace levora {

// Volume area correction on or off and how far below the target it acts.
// Created once at start-up and kept for the whole run; shown modally from a menu.
class TVolumeAreaCorrectionSettingForm : public TThresholdSettingForm {
public:
    explicit TVolumeAreaCorrectionSettingForm(QWidget* parent = nullptr);

    QCheckBox* IsVolumeAreaCorrectionSettingCBox() const { return CheckBox; }
    QComboBox* VolumeAreaCorrectionSettingCBox() const { return ThresholdList; }
};

} // namespace levora

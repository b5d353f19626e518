#pragma once

#include "dialogs/ThresholdSettingForm.h"

namespace levora {

// Force volume correction on or off and how far above the target it acts.
// Created once at start-up and kept for the whole run; shown modally from a menu.
class TForceVolCtrlForm : public TThresholdSettingForm {
public:
    explicit TForceVolCtrlForm(QWidget* parent = nullptr);

    QCheckBox* IsForceVolCtrlCBox() const { return CheckBox; }
    QComboBox* ForceVolCtrlDiffCBox() const { return ThresholdList; }
};

} // namespace levora

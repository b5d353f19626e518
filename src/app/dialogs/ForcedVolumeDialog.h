#pragma once

#include "app/dialogs/ThresholdDialog.h"

namespace levora {

// Force volume correction on or off and how far above the target it acts.
// Created once at start-up and kept for the whole run; shown modally from a menu.
class ForcedVolumeDialog : public ThresholdDialog {
public:
    explicit ForcedVolumeDialog(QWidget* parent = nullptr);

    QCheckBox* IsForceVolCtrlCBox() const { return CheckBox; }
    QComboBox* ForceVolCtrlDiffCBox() const { return ThresholdList; }
};

} // namespace levora

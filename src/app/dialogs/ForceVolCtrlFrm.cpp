/*
 * The forced-volume threshold form, built from the shared threshold form with its texts, control
 * names and two settings fields.
 */
#include "dialogs/ForceVolCtrlFrm.h"

#include "dialogs/CorrectionDialogTexts.h"

namespace levora {

TForceVolCtrlForm::TForceVolCtrlForm(QWidget* parent)
    : TThresholdSettingForm({ForceVolCtrlDialogTexts, "IsForceVolCtrlCBox", "ForceVolCtrlDiffCBox",
                             &LevoraSettings::ForceVolCtrl, &LevoraSettings::ForceVolCtrlDiff},
                            parent) {}

} // namespace levora

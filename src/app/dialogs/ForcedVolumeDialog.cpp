/*
 * The forced-volume threshold dialog, built from ThresholdDialog with its texts, control names and
 * two settings fields.
 */
#include "app/dialogs/ForcedVolumeDialog.h"

#include "app/dialogs/CorrectionDialogTexts.h"

namespace levora {

ForcedVolumeDialog::ForcedVolumeDialog(QWidget* parent)
    : ThresholdDialog({ForceVolCtrlDialogTexts, "IsForceVolCtrlCBox", "ForceVolCtrlDiffCBox",
                             &LevoraSettings::ForceVolCtrl, &LevoraSettings::ForceVolCtrlDiff},
                            parent) {}

} // namespace levora

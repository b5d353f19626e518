/*
 * Binds the threshold dialog to the volume area correction texts, its two control names, and the
 * IsVolumeAreaCorrection and VolumeAreaCorrection members of LevoraSettings.
 */
#include "app/dialogs/VolumeRangeDialog.h"

#include "app/dialogs/CorrectionDialogTexts.h"

namespace levora {

VolumeRangeDialog::VolumeRangeDialog(QWidget* parent)
    : ThresholdDialog({VolumeAreaCorrectionDialogTexts, "IsVolumeAreaCorrectionSettingCBox",
                             "VolumeAreaCorrectionSettingCBox",
                             &LevoraSettings::IsVolumeAreaCorrection,
                             &LevoraSettings::VolumeAreaCorrection},
                            parent) {}

} // namespace levora

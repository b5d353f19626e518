/*
 * Binds the threshold form to the volume area correction texts, its two control names, and the
 * IsVolumeAreaCorrection and VolumeAreaCorrection members of LevoraSettings.
 */
#include "dialogs/VolumeAreaCorrectionSettingFrm.h"

#include "dialogs/CorrectionDialogTexts.h"

namespace levora {

TVolumeAreaCorrectionSettingForm::TVolumeAreaCorrectionSettingForm(QWidget* parent)
    : TThresholdSettingForm({VolumeAreaCorrectionDialogTexts, "IsVolumeAreaCorrectionSettingCBox",
                             "VolumeAreaCorrectionSettingCBox",
                             &LevoraSettings::IsVolumeAreaCorrection,
                             &LevoraSettings::VolumeAreaCorrection},
                            parent) {}

} // namespace levora

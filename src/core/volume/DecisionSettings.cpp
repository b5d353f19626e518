#include "core/volume/DecisionSettings.h"

namespace levora {

void TakeCorrectionSettings(const LevoraSettings& settings, DecisionInput& in) {
    in.Loudness = settings.Loudness;
    in.ForceVolCtrl = settings.ForceVolCtrl;
    in.ForceVolCtrlDiff = settings.ForceVolCtrlDiff;
    in.IsVolumeAreaCorrection = settings.IsVolumeAreaCorrection;
    in.VolumeAreaCorrection = settings.VolumeAreaCorrection;
    in.SilentAvgVolTime = settings.SilentAvgVolTime;
}

} // namespace levora

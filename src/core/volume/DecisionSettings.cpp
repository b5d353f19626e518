/*
 * Fills only the program-wide fields of a DecisionSettings; TargetDb, the two speeds, AiOn and
 * VolumeControlOn keep whatever the caller had set.
 */
#include "core/volume/DecisionSettings.h"

namespace levora {

void TakeCorrectionSettings(const LevoraSettings& settings, DecisionSettings& decision) {
    decision.Loudness = settings.Loudness;
    decision.ForceVolCtrl = settings.ForceVolCtrl;
    decision.ForceVolCtrlDiff = settings.ForceVolCtrlDiff;
    decision.IsVolumeAreaCorrection = settings.IsVolumeAreaCorrection;
    decision.VolumeAreaCorrection = settings.VolumeAreaCorrection;
    decision.SilentAvgVolTime = settings.SilentAvgVolTime;
}

} // namespace levora

/*
 * Builds the run's levelling parameters from the current slot in GlobalSettings, with command-line
 * values taking precedence field by field. GlobalSettings must already be loaded when this is
 * called.
 */
#include "SimParams.h"

#include "core/settings/SettingsModel.h"
#include "core/volume/DecisionSettings.h"

namespace levora {

LevellingParams ParamsFrom(const SimOptions& options) {
    const SettingSlot& slot =
        GlobalSettings.Slots[static_cast<std::size_t>(GlobalSettings.CurrentSetting)];
    LevellingParams params;
    DecisionSettings& in = params.Settings.Decision;
    // The correction settings are copied first, so the fields set below override whatever they
    // filled in.
    TakeCorrectionSettings(GlobalSettings, in);
    in.TargetDb = options.TargetDb.value_or(slot.MaxAvgVolDb);
    in.UpSpeedValue = options.UpSpeed.value_or(WindowUpSpeed(slot));
    in.DownSpeedValue = options.DownSpeed.value_or(WindowDownSpeed(slot));
    in.AiOn = options.AiOn || slot.AiOn;
    in.VolumeControlOn = slot.VolumeControlOn;
    // Giving --force-diff also switches force correction on; without it, the settings' own choice
    // stands.
    if (options.ForceVolCtrlDiff) {
        in.ForceVolCtrl = true;
        in.ForceVolCtrlDiff = *options.ForceVolCtrlDiff;
    }
    params.Settings.FftWindowType = slot.FftWindowType;
    params.StartVolume = options.StartVolume;
    // The levelled sound is needed both for --out and for the steadiness report.
    params.KeepLevelled = options.OutputPath.has_value() || options.ReportPath.has_value();
    return params;
}

} // namespace levora

#pragma once

#include "core/settings/SettingsModel.h"
#include "core/volume/DecideVolume.h"

namespace levora {

// Copies the program-wide corrections (loudness table, force and area
// correction, silent time) from the settings into a decision's settings; the
// current setting's own values come from whoever holds its working copy.
void TakeCorrectionSettings(const LevoraSettings& settings, DecisionSettings& decision);

} // namespace levora

#pragma once

#include "app/texts/UiText.h"

#include <array>

namespace levora {

// The texts of the four correction dialogs, by control.
extern const std::array<UiText, 5> ForceVolCtrlDialogTexts;
extern const std::array<UiText, 5> VolumeAreaCorrectionDialogTexts;
extern const std::array<UiText, 4> LoudnessDialogTexts;
extern const std::array<UiText, 6> SilentAvgVolDialogTexts;

} // namespace levora

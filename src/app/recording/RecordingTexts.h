#pragma once

#include "app/texts/UiText.h"

#include <array>

namespace levora {

// What the REC control tells the user; %1 takes the reason or the paths.
extern const std::array<UiText, 5> RecordingTexts;

} // namespace levora

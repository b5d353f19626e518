#pragma once

#include "app/texts/UiText.h"

#include <array>

namespace levora {

// The About box's texts, by control; "NoBrowser" takes the address for %1.
extern const std::array<UiText, 6> AboutBoxTexts;

// The maker's home page, the same in both languages.
inline constexpr const char* kMakerHomePage = "https://www.brightfen.com/";

} // namespace levora

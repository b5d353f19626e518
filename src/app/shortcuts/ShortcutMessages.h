#pragma once

#include "app/texts/UiText.h"

#include <array>

namespace levora {

// What the shortcut poll tells the user.
extern const std::array<UiText, 1> ShortcutMessageTexts;

} // namespace levora

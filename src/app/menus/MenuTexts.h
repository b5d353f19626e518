#pragma once

#include "app/texts/UiText.h"

#include <array>

namespace levora {

// Captions of the two pop-up menus by item name, set each time a menu opens.
// The setting items carry the slots' names and are not in these tables.
extern const std::array<UiText, 17> TrayMenuTexts;
extern const std::array<UiText, 24> GraphMenuTexts;

// What the menu commands ask or tell the user.
extern const std::array<UiText, 4> MenuMessageTexts;

} // namespace levora

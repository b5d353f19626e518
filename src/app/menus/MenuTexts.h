#pragma once

#include "app/texts/UiText.h"

#include <array>

namespace levora {

// Captions of the two pop-up menus by item name, set each time a menu opens.
// The setting items carry the slots' names and the language items their
// languages' own names (AvailableLanguages): neither is in these tables.
extern const std::array<UiText, 15> TrayMenuTexts;
extern const std::array<UiText, 22> GraphMenuTexts;

// What the menu commands ask or tell the user.
extern const std::array<UiText, 4> MenuMessageTexts;

} // namespace levora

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

// The menus for the default output device and the programs left alone, and
// what the panel and the tray tip say while one of those holds the volume.
extern const std::array<UiText, 6> OutputTexts;

// A setting's item: the slot's name followed by its accelerator.
QString SettingCaption(size_t index);

} // namespace levora

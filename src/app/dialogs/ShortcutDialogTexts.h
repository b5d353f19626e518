#pragma once

#include "app/texts/UiText.h"

#include <array>

namespace levora {

// The two shortcut dialogs' texts, by control.
extern const std::array<UiText, 4> ChangeShortcutDialogTexts;
extern const std::array<UiText, 4> MuteShortcutDialogTexts;

} // namespace levora

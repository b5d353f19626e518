#pragma once

#include "app/texts/UiText.h"

#include <array>

namespace levora {

// What the desktop's global shortcuts are called there, what the shortcut
// dialogs say about the desktop's binding, and the notice when it declines.
extern const std::array<UiText, 7> DesktopShortcutTexts;

} // namespace levora

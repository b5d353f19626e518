#pragma once

#include "core/common/UserText.h"

#include <QString>
#include <span>

namespace levora {

// One text the user sees: its English source, written as
// LEVORA_TEXT("Context", "English") so that the translation step finds it, and
// translated from the catalogue of the language now chosen.
struct UiText {
    const char* Id;
    TextSource Source;
    // Shown in Japanese whatever the language, as Levora always has.
    bool JapaneseAlways = false;
};
inline constexpr bool kJapaneseAlways = true;

// The text in the language now chosen (GlobalSettings.Language).
QString Localized(const UiText& text);

// The entry of `table` named `id`; every id asked for is in its table.
const UiText& TextById(std::span<const UiText> table, const char* id);

// Removes blanks and control characters from both ends, as user input is trimmed.
QString TrimBlanksAndControls(const QString& text);

} // namespace levora

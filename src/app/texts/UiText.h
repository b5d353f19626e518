#pragma once

#include <QString>
#include <span>

namespace levora {

// One text the user sees, in both languages side by side.
struct UiText {
    const char* Id;
    const char* Japanese;
    const char* English;
};

// The text in the language now chosen (GlobalSettings.Language: 0 Japanese).
QString Localized(const UiText& text);

// The entry of `table` named `id`; every id asked for is in its table.
const UiText& TextById(std::span<const UiText> table, const char* id);

// Removes blanks and control characters from both ends, as user input is trimmed.
QString TrimBlanksAndControls(const QString& text);

} // namespace levora

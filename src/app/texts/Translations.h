#pragma once

#include "core/common/UserText.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace levora {

// Levora's texts are English in the code. Each translations/levora_<code>.ts
// is compiled into the program as the catalogue of one language.

// A language the Language menus offer.
struct LanguageChoice {
    std::int32_t Value; // as kept in GlobalSettings.Language
    QString Code;       // ISO 639: "ja", "en", ...
    QString Caption;    // the language's own name with its accelerator
};

// Japanese and English, as always, then every other catalogue found, by code.
const std::vector<LanguageChoice>& AvailableLanguages();

// The language GlobalSettings.Language names: 0 Japanese, 1 English, a value
// without a catalogue English too, as it always was.
const LanguageChoice& ChosenLanguage();

// Installs the chosen language's catalogue as the application's translator
// in place of the one before; English, the language of the code, needs none.
void FollowChosenLanguage();

// What the Language menus do: keeps `language` in GlobalSettings.Language
// and installs its catalogue; captions show it from their next setting on.
void ChooseLanguage(std::int32_t language);

// The text in the chosen language.
QString Translated(const TextSource& text);

// The text as the Japanese catalogue has it, whatever language is chosen.
QString InJapanese(const TextSource& text);

// Lets the core's texts (the settings file's messages) follow the chosen language.
void TranslateCoreTexts();

} // namespace levora

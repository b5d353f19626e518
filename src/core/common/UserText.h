#pragma once

#include <functional>
#include <initializer_list>
#include <string>

namespace levora {

// Marks an English text the user sees. It expands to its two arguments, the
// context and the text, as TranslatedText and the app's text tables take them;
// the app's lupdate step reads it as QT_TRANSLATE_NOOP.
#define LEVORA_TEXT(context, text) context, text

// Turns a marked English text into the language the user chose. The app
// installs one; without it the English text is shown.
using TextTranslator = std::function<std::string(const char* context, const char* text)>;
void SetTextTranslator(TextTranslator translator);
std::string TranslatedText(const char* context, const char* text);

// `text` with %1, %2, ... replaced by `arguments` in order, in one pass, so
// an argument that itself holds "%2" stays as it is.
std::string WithArguments(const std::string& text, std::initializer_list<std::string> arguments);

} // namespace levora

#pragma once

#include <functional>
#include <initializer_list>
#include <string>

namespace levora {

// An English text the user sees and the context its translations are kept in.
// Made only by LEVORA_TEXT, so that a bare string cannot pass for one.
struct TextSource {
    constexpr TextSource(const char* context, const char* english)
        : Context(context), English(english) {}
    const char* Context;
    const char* English;
};

// Marks an English text for translation; the app's lupdate step reads it as
// QT_TRANSLATE_NOOP(context, text).
#define LEVORA_TEXT(context, text) ::levora::TextSource(context, text)

// Turns a marked English text into the language the user chose. The app
// installs one; without it the English text is shown.
using TextTranslator = std::function<std::string(const TextSource& text)>;
void SetTextTranslator(TextTranslator translator);
std::string TranslatedText(const TextSource& text);

// `text` with %1, %2, ... replaced by `arguments` in order, in one pass, so
// an argument that itself holds "%2" stays as it is.
std::string WithArguments(const std::string& text, std::initializer_list<std::string> arguments);

} // namespace levora

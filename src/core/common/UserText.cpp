/*
 * Keeps one process-wide translator in a function-local static. SetTextTranslator replaces it, and
 * TranslatedText uses it or falls back to the English text when none is set. WithArguments fills
 * numbered placeholders.
 */
#include "core/common/UserText.h"

#include <vector>

namespace levora {

namespace {
TextTranslator& Translator() {
    static TextTranslator translator;
    return translator;
}
} // namespace

void SetTextTranslator(TextTranslator translator) {
    Translator() = std::move(translator);
}

std::string TranslatedText(const TextSource& text) {
    return Translator() ? Translator()(text) : std::string(text.English);
}

std::string WithArguments(const std::string& text, std::initializer_list<std::string> arguments) {
    const std::vector<std::string> values(arguments);
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const size_t index = static_cast<size_t>(next - '1');
        // Example: "%2 of %1" with {"a","b"} gives "b of a"; %3 there, past the last argument, is
        // copied as written, as is a lone % at the end.
        if (text[i] == '%' && next >= '1' && next <= '9' && index < values.size()) {
            result += values[index];
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace levora

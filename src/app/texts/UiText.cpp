/*
 * Looks up table texts by id, localises them, and trims user input; Localized picks the Japanese
 * catalogue or the chosen language according to the text's JapaneseAlways flag.
 */
#include "app/texts/UiText.h"

#include "app/texts/Translations.h"

#include <cstring>
#include <stdexcept>

namespace levora {

QString Localized(const UiText& text) {
    return text.JapaneseAlways ? InJapanese(text.Source) : Translated(text.Source);
}

const UiText& TextById(std::span<const UiText> table, const char* id) {
    for (const UiText& text : table) {
        if (std::strcmp(text.Id, id) == 0) {
            return text;
        }
    }
    // An id missing from its table throws rather than returning a reference to nothing.
    throw std::logic_error(std::string("no text with id ") + id);
}

QString TrimBlanksAndControls(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Each code unit up to and including space counts as blank, so tabs, newlines and other
    // control characters are removed as well.
    while (begin < end && text[begin].unicode() <= u' ') {
        ++begin;
    }
    while (end > begin && text[end - 1].unicode() <= u' ') {
        --end;
    }
    return text.mid(begin, end - begin);
}

} // namespace levora

#include "app/texts/UiText.h"

#include "core/settings/SettingsModel.h"

#include <cstring>
#include <stdexcept>

namespace levora {

QString Localized(const UiText& text) {
    return QString::fromUtf8(GlobalSettings.Language != 0 ? text.English : text.Japanese);
}

const UiText& TextById(std::span<const UiText> table, const char* id) {
    for (const UiText& text : table) {
        if (std::strcmp(text.Id, id) == 0) {
            return text;
        }
    }
    throw std::logic_error(std::string("no text with id ") + id);
}

QString TrimBlanksAndControls(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= u' ') {
        ++begin;
    }
    while (end > begin && text[end - 1].unicode() <= u' ') {
        --end;
    }
    return text.mid(begin, end - begin);
}

} // namespace levora

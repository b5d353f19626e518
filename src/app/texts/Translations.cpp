/*
 * Finds the catalogues compiled into the program, builds the Language menu choices from them, and
 * keeps the one that matches GlobalSettings.Language installed as the application's translator.
 * The catalogues are loaded once, on the first call of Loaded. FollowChosenLanguage runs before
 * each Translated lookup, so a changed setting takes effect at the next text fetched. When
 * Catalogue finds nothing for the chosen code, the installed translator is removed and the English
 * source text comes back.
 */
#include "app/texts/Translations.h"

#include "core/common/UserText.h"
#include "core/settings/SettingsModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>
#include <algorithm>
#include <map>
#include <memory>

namespace levora {

namespace {

constexpr std::int32_t kJapanese = 0;
constexpr std::int32_t kEnglish = 1;

// Each catalogue names its own language in the Language menus.
constexpr TextSource kOwnName =
    //: This catalogue's language as its speakers write it, with an accelerator: "&Deutsch"
    LEVORA_TEXT("LanguageMenu", "&English");

// Japanese and English keep the values they always had; another language is
// kept as the letters of its code ("de" as 0x6465), which cannot meet them.
std::int32_t LanguageValue(const QString& code) {
    // "ja" maps to 0 here, before the letter packing below.
    if (code == u"ja") {
        return kJapanese;
    }
    std::uint32_t value = 0;
    for (const QChar letter : code) {
        // Each letter takes one byte. For example, "pt" gives 0x70 shifted left 8, or 0x74, which
        // is 0x7074.
        value = value << 8 | letter.unicode();
    }
    return static_cast<std::int32_t>(value);
}

struct Catalogues {
    std::map<QString, std::unique_ptr<QTranslator>> ByCode;
    std::vector<LanguageChoice> Choices;
    QTranslator* Installed = nullptr;
};

Catalogues LoadCatalogues() {
    Catalogues loaded;
    loaded.Choices.push_back({kEnglish, QStringLiteral("en"), QString::fromUtf8(kOwnName.English)});
    const QDir folder(QStringLiteral(":/i18n"));
    for (const QString& file : folder.entryList({QStringLiteral("levora_*.qm")}, QDir::Files)) {
        auto catalogue = std::make_unique<QTranslator>();
        if (!catalogue->load(folder.filePath(file))) {
            continue;
        }
        // "levora_" is 7 characters and ".qm" is 3, so for "levora_de.qm" (12 characters) this is
        // mid(7, 2), which is "de".
        const QString code = file.mid(7, file.size() - 10); // levora_<code>.qm
        QString caption = catalogue->translate(kOwnName.Context, kOwnName.English);
        // Empty when the catalogue has no entry for its own name; the locale's native name then
        // stands in, without an accelerator.
        if (caption.isEmpty()) {
            caption = QLocale(code).nativeLanguageName();
        }
        loaded.Choices.push_back({LanguageValue(code), code, caption});
        loaded.ByCode.emplace(code, std::move(catalogue));
    }
    // Japanese first and English second, as the menus always listed them.
    std::ranges::sort(loaded.Choices, [](const LanguageChoice& a, const LanguageChoice& b) {
        const auto rank = [](const LanguageChoice& c) {
            return c.Value == kJapanese ? 0 : c.Value == kEnglish ? 1 : 2;
        };
        // Ranks come first, and entries of equal rank are ordered by code.
        return std::pair(rank(a), a.Code) < std::pair(rank(b), b.Code);
    });
    return loaded;
}

// Loaded once and kept to the end: the application holds the installed one.
Catalogues& Loaded() {
    // The static local runs LoadCatalogues once, at the first call. The object is never deleted,
    // so the pointer the application holds stays valid until exit.
    static auto* catalogues = new Catalogues(LoadCatalogues());
    return *catalogues;
}

QTranslator* Catalogue(const QString& code) {
    const auto found = Loaded().ByCode.find(code);
    return found != Loaded().ByCode.end() ? found->second.get() : nullptr;
}

} // namespace

const std::vector<LanguageChoice>& AvailableLanguages() {
    return Loaded().Choices;
}

const LanguageChoice& ChosenLanguage() {
    const std::vector<LanguageChoice>& choices = AvailableLanguages();
    const auto chosen = std::ranges::find(choices, GlobalSettings.Language, &LanguageChoice::Value);
    // The English entry is always pushed by LoadCatalogues, so the fallback find always succeeds.
    return chosen != choices.end() ? *chosen
                                   : *std::ranges::find(choices, kEnglish, &LanguageChoice::Value);
}

void FollowChosenLanguage() {
    Catalogues& catalogues = Loaded();
    QTranslator* wanted = Catalogue(ChosenLanguage().Code);
    // This also covers the case where both are null, so nothing is removed or installed.
    if (wanted == catalogues.Installed) {
        return;
    }
    if (catalogues.Installed != nullptr) {
        QCoreApplication::removeTranslator(catalogues.Installed);
        catalogues.Installed = nullptr;
    }
    // If installing fails, Installed stays null, and the next call tries again.
    if (wanted != nullptr && QCoreApplication::installTranslator(wanted)) {
        catalogues.Installed = wanted;
    }
}

void ChooseLanguage(std::int32_t language) {
    GlobalSettings.Language = language;
    FollowChosenLanguage();
}

QString Translated(const TextSource& text) {
    FollowChosenLanguage();
    return QCoreApplication::translate(text.Context, text.English);
}

QString InJapanese(const TextSource& text) {
    // The Japanese catalogue is read directly without being installed, so the translator now in
    // use is untouched.
    const QTranslator* japanese = Catalogue(QStringLiteral("ja"));
    const QString translated =
        japanese != nullptr ? japanese->translate(text.Context, text.English) : QString();
    return translated.isEmpty() ? QString::fromUtf8(text.English) : translated;
}

void TranslateCoreTexts() {
    SetTextTranslator([](const TextSource& text) { return Translated(text).toStdString(); });
}

} // namespace levora

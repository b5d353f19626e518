/*
 * Loads the Japanese catalogue from the application's resources and checks every UI text table.
 * For each entry it checks that the id is unique within its table, that the English source is not
 * empty and that the catalogue has a translation for it. Ids are checked only within one table, so
 * the same id may appear in two tables.
 */
#include "app/dialogs/AboutBoxTexts.h"
#include "app/dialogs/CorrectionDialogTexts.h"
#include "app/dialogs/ShortcutDialogTexts.h"
#include "app/menus/MenuTexts.h"
#include "app/recording/RecordingTexts.h"
#include "app/shortcuts/ShortcutMessages.h"

#include <QTranslator>
#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace levora;

TEST(UiTextTables, EveryTextHasAUniqueIdAnEnglishSourceAndAJapaneseTranslation) {
    QTranslator japanese;
    // Loading fails when the compiled catalogue is not in the resources, and the test stops there.
    ASSERT_TRUE(japanese.load(QStringLiteral(":/i18n/levora_ja.qm")));
    const struct {
        const char* table;
        std::span<const UiText> texts;
    } tables[] = {
        {"TrayMenuTexts", TrayMenuTexts},
        {"GraphMenuTexts", GraphMenuTexts},
        {"MenuMessageTexts", MenuMessageTexts},
        {"OutputTexts", OutputTexts},
        {"ChangeShortcutDialogTexts", ChangeShortcutDialogTexts},
        {"MuteShortcutDialogTexts", MuteShortcutDialogTexts},
        {"ShortcutMessageTexts", ShortcutMessageTexts},
        {"ForceVolCtrlDialogTexts", ForceVolCtrlDialogTexts},
        {"VolumeAreaCorrectionDialogTexts", VolumeAreaCorrectionDialogTexts},
        {"LoudnessDialogTexts", LoudnessDialogTexts},
        {"SilentAvgVolDialogTexts", SilentAvgVolDialogTexts},
        {"AboutBoxTexts", AboutBoxTexts},
        {"RecordingTexts", RecordingTexts},
    };
    for (const auto& table : tables) {
        std::set<std::string> ids;
        for (const UiText& text : table.texts) {
            EXPECT_TRUE(ids.insert(text.Id).second) << table.table << ": " << text.Id;
            EXPECT_NE(std::string(text.Source.English), "") << table.table << ": " << text.Id;
            // QTranslator::translate returns an empty string when it has no entry for the context
            // and source, so an empty result marks a missing translation.
            EXPECT_FALSE(japanese.translate(text.Source.Context, text.Source.English).isEmpty())
                << table.table << ": " << text.Id;
        }
    }
}

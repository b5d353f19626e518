/*
 * Shows both shortcut dialogs in Japanese (0) and English (1) and checks that each reads its texts
 * again from GlobalSettings.Language at every show. It also checks that the label is never
 * narrower than its text and that the height stays at 84. GlobalSettings is reset before and
 * after, so no language leaks into other tests.
 */
#include "QtTestApplication.h"
#include "app/dialogs/SwitchShortcutDialog.h"
#include "app/dialogs/MuteShortcutDialog.h"
#include "core/settings/SettingsModel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace levora;

TEST(ShortcutDialogs, TextsFollowTheLanguageAtEachShowAndTheLabelIsNeverCut) {
    levora::testing::EnsureQtApplication<QApplication>();
    GlobalSettings = {};
    SwitchShortcutDialog change;
    MuteShortcutDialog mute;
    for (const int language : {0, 1}) {
        GlobalSettings.Language = language;
        for (ShortcutChoiceDialog* form :
             {static_cast<ShortcutChoiceDialog*>(&change), static_cast<ShortcutChoiceDialog*>(&mute)}) {
            form->show();
            const QLabel* label = form->MuteShortcutLbl;
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                << label->text().toStdString();
            EXPECT_EQ(form->height(), 84);
            form->hide();
        }
    }
    // The loop ends in English (1), so the texts and the Arial font checked next are the English
    // ones.
    EXPECT_GE(change.width(), 236);
    EXPECT_GE(mute.width(), 224);
    EXPECT_EQ(mute.windowTitle(), QStringLiteral("Mute Shortcut Setting"));
    EXPECT_EQ(mute.CancelBtn->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(mute.CancelBtn->font().family(), QStringLiteral("Arial"));

    // The language is set before show, because the texts are only read again when the dialog is
    // shown.
    GlobalSettings.Language = 0;
    change.show();
    EXPECT_EQ(change.windowTitle(), QStringLiteral("設定切替ショートカット設定"));
    EXPECT_EQ(change.OKBtn->text(), QStringLiteral("設定"));
    EXPECT_EQ(change.CancelBtn->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    GlobalSettings = {};
}

/*
 * Checks that ApplyDialogFont gives labels, line edits, push buttons and check boxes the font
 * family of GlobalSettings.Language and keeps a pixel size already set on them, while combo boxes
 * and the plain parent form keep the font they had. Every widget, plus a null pointer, goes
 * through it once for each language.
 */
#include "app/dialogs/ApplyDialogFont.h"

#include "QtTestApplication.h"
#include <QApplication>
#include "core/settings/SettingsModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <vector>

namespace levora {
namespace {

TEST(ApplyDialogFont, TextControlsTakeTheLanguagesFamilyAndKeepTheirSize) {
    testing::EnsureQtApplication<QApplication>();
    QWidget form;
    const QFont formBefore = form.font();
    auto* label = new QLabel(&form);
    auto* edit = new QLineEdit(&form);
    auto* button = new QPushButton(&form);
    auto* check = new QCheckBox(&form);
    auto* combo = new QComboBox(&form);
    QFont big = label->font();
    big.setPixelSize(17);
    label->setFont(big);
    const QFont comboBefore = combo->font();

    // Language 0 runs first, so the second pass checks that a font already changed once is
    // switched again.
    for (const auto& [language, family] : {std::pair{0, "ＭＳ Ｐゴシック"}, std::pair{1, "Arial"}}) {
        GlobalSettings.Language = language;
        // The trailing nullptr checks that a null widget is passed over without a crash.
        const std::vector<QWidget*> all{&form, label, edit, button, check, combo, nullptr};
        for (QWidget* w : all) {
            ApplyDialogFont(w);
        }
        const std::vector<QWidget*> texts{label, edit, button, check};
        for (QWidget* w : texts) {
            EXPECT_EQ(w->font().family(), QString::fromUtf8(family)) << language;
        }
        EXPECT_EQ(label->font().pixelSize(), 17);
        EXPECT_EQ(combo->font(), comboBefore);
        EXPECT_EQ(form.font(), formBefore);
    }
    // No fixture resets GlobalSettings here, so the test restores the language itself.
    GlobalSettings.Language = 0;
}

} // namespace
} // namespace levora

/*
 * Tests of the settings dialogs that edit correction values in GlobalSettings: the two threshold
 * dialogs, the loudness band dialog and the silent time dialog. Each dialog loads its values from
 * the settings when shown and writes them back only when OK is accepted, while Cancel leaves them
 * as they were. The fixture clears GlobalSettings before and after each test so that no test leaks
 * values into the next.
 */
#include "app/dialogs/ForcedVolumeDialog.h"
#include "app/dialogs/LoudnessDialog.h"
#include "app/dialogs/SilentTimeDialog.h"
#include "app/dialogs/VolumeRangeDialog.h"

#include "ModalAnswer.h"
#include "QtTestApplication.h"
#include "core/settings/SettingsModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace levora {
namespace {

class CorrectionDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureQtApplication<QApplication>();
        GlobalSettings = {};
    }
    void TearDown() override { GlobalSettings = {}; }
};

// Both threshold dialogs behave alike; each edits its own pair of settings.
struct ThresholdCase {
    const char* name;
    // Builds a fresh dialog of the case's type behind the shared ThresholdDialog base.
    std::function<std::unique_ptr<ThresholdDialog>()> make;
    // With pointers to members, one test body can read and write whichever pair of settings the
    // dialog under test owns, as GlobalSettings.*c.enabled and GlobalSettings.*c.threshold.
    bool LevoraSettings::*enabled;
    std::int32_t LevoraSettings::*threshold;
    const char* captionJa;
    const char* captionEn;
};

const ThresholdCase kThresholdCases[] = {
    {"force", [] { return std::make_unique<ForcedVolumeDialog>(); }, &LevoraSettings::ForceVolCtrl,
     &LevoraSettings::ForceVolCtrlDiff, "ボリューム強制補正設定", "Force Volume Correction Settings"},
    {"area", [] { return std::make_unique<VolumeRangeDialog>(); },
     &LevoraSettings::IsVolumeAreaCorrection, &LevoraSettings::VolumeAreaCorrection,
     "音量面積補正設定", "Volume Area Correction Settings"},
};

TEST_F(CorrectionDialogs, ThresholdDialogsShowTheSettingsAndWriteThemOnlyOnOk) {
    for (const ThresholdCase& c : kThresholdCases) {
        SCOPED_TRACE(c.name);
        auto form = c.make();
        GlobalSettings.*c.enabled = true;
        GlobalSettings.*c.threshold = 35;
        form->show();
        EXPECT_TRUE(form->CheckBox->isChecked());
        // The list holds the thresholds 0 through 60, one item each, so an item's index equals its
        // value and a stored 35 selects index 35.
        EXPECT_EQ(form->ThresholdList->count(), 61);
        EXPECT_EQ(form->ThresholdList->itemText(60), "60");
        EXPECT_EQ(form->ThresholdList->currentIndex(), 35);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.captionJa));

        // Cancel writes nothing, and the next show starts from the settings again.
        form->CheckBox->setChecked(false);
        form->ThresholdList->setCurrentIndex(10);
        form->CancelBtn->click();
        EXPECT_EQ(form->result(), QDialog::Rejected);
        EXPECT_TRUE(GlobalSettings.*c.enabled);
        EXPECT_EQ(GlobalSettings.*c.threshold, 35);
        form->show();
        EXPECT_EQ(form->ThresholdList->currentIndex(), 35);

        form->CheckBox->setChecked(false);
        form->ThresholdList->setCurrentIndex(10);
        form->OKBtn->click();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_FALSE(GlobalSettings.*c.enabled);
        EXPECT_EQ(GlobalSettings.*c.threshold, 10);

        // A stored value outside the list selects nothing, and OK keeps it.
        GlobalSettings.*c.threshold = 75;
        // Changing the language between two shows also checks that the caption is chosen at show
        // time.
        GlobalSettings.Language = 1;
        form->show();
        EXPECT_EQ(form->ThresholdList->currentIndex(), -1);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.captionEn));
        form->OKBtn->click();
        EXPECT_EQ(GlobalSettings.*c.threshold, 75);
        GlobalSettings.Language = 0;
    }
}

// In both languages the check box, message and buttons take that language's family, while the
// threshold list and Label2 stay Arial.
TEST_F(CorrectionDialogs, EnglishGivesArialToTextsAndTheListsStayArial) {
    ForcedVolumeDialog form;
    for (const auto& [language, family] : {std::pair{0, "ＭＳ Ｐゴシック"}, std::pair{1, "Arial"}}) {
        GlobalSettings.Language = language;
        form.show();
        for (QWidget* text : std::initializer_list<QWidget*>{form.CheckBox, form.MesLbl, form.OKBtn,
                                                               form.CancelBtn}) {
            EXPECT_EQ(text->font().family(), QString::fromUtf8(family)) << language;
        }
        EXPECT_EQ(form.ThresholdList->font().family(), "Arial");
        EXPECT_EQ(form.Label2->font().family(), "Arial");
        form.reject();
    }
    // The loop ends on English, so the English texts are expected here; IsForceVolCtrlCBox must
    // return the check box under that object name.
    EXPECT_EQ(form.OKBtn->text(), "OK");
    EXPECT_EQ(form.CheckBox->text(), "Do Force Volume Correction Settings");
    EXPECT_EQ(form.IsForceVolCtrlCBox()->objectName(), "IsForceVolCtrlCBox");
}

// Bar i shows band 2i (Bars[9] is L18) and on OK writes its value to bands 2i and 2i+1. Band 10 (1
// kHz) is shown as 0 on a disabled bar, so band 10 and band 11 are stored as 0.
TEST_F(CorrectionDialogs, LoudnessBarsSetBandPairsWithOneKilohertzFixedAtZero) {
    for (int i = 0; i < kLoudnessBandCount; ++i) {
        GlobalSettings.Loudness[static_cast<std::size_t>(i)] = 100 + i; // marks untouched values
    }
    GlobalSettings.Loudness[0] = 15; // beyond the bar's range
    GlobalSettings.Loudness[1] = -4; // differs from its pair
    GlobalSettings.Loudness[2] = -3;
    GlobalSettings.Loudness[10] = 7; // 1 kHz
    GlobalSettings.Loudness[18] = -10;
    LoudnessDialog form;
    form.show();
    EXPECT_EQ(form.Bars[0]->objectName(), "L00");
    EXPECT_EQ(form.Bars[9]->objectName(), "L18");
    // Band 0 holds 15, so the bar shows 10, the top of its range.
    EXPECT_EQ(form.Bars[0]->value(), 10);
    // Bar 1 shows band 2's -3; band 1's -4 belongs to bar 0's pair and is not shown.
    EXPECT_EQ(form.Bars[1]->value(), -3);
    EXPECT_EQ(form.Bars[5]->value(), 0);
    EXPECT_FALSE(form.Bars[5]->isEnabled());
    EXPECT_EQ(form.Bars[9]->value(), -10);

    form.CancelBtn->click();
    // Cancel keeps the out-of-range 15, so the clamping exists only in the bars.
    EXPECT_EQ(GlobalSettings.Loudness[0], 15);

    form.show();
    form.Bars[3]->setValue(4);
    form.OKBtn->click();
    // OK rewrites every band. The untouched 100+i values come back as 10, clamped by their bars.
    // Bands 6 and 7 take the 4 set on bar 3, and bands 10 and 11 take 0.
    const std::array<std::int32_t, kLoudnessBandCount> expected{
        10, 10, -3, -3, 10, 10, 4, 4, 10, 10, 0, 0, 10, 10, 10, 10, 10, 10, -10, -10};
    EXPECT_EQ(GlobalSettings.Loudness, expected);
}

// A stored 0 means off: the box starts unchecked and the edit empty, and OK stores 0 even though
// the edit holds 5, because the box is still unchecked.
TEST_F(CorrectionDialogs, SilentTimeShowsTheStoredSecondsAndStoresZeroWhenOff) {
    SilentTimeDialog form;
    GlobalSettings.SilentAvgVolTime = 0;
    form.show();
    EXPECT_FALSE(form.SilenCBox->isChecked());
    EXPECT_EQ(form.TimeEdit->text(), "");
    form.TimeEdit->setText(QStringLiteral("5"));
    form.OKBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(GlobalSettings.SilentAvgVolTime, 0);

    // A nonzero value turns the box on, and " 7 " is stored as 7, so the spaces around the digit
    // are trimmed.
    GlobalSettings.SilentAvgVolTime = 3;
    form.show();
    form.TimeEdit->setText(QStringLiteral(" 7 "));
    form.OKBtn->click();
    EXPECT_EQ(GlobalSettings.SilentAvgVolTime, 7);
}

// Keys are filtered. Letters, 0 and space are dropped. A second digit is refused while one is
// there. Backspace leaves the digit in place. Only a selected digit can be replaced. Input methods
// are off, so composed text cannot get past the filter.
TEST_F(CorrectionDialogs, SilentTimeTakesOneDigitOfOneToNineFromTheKeyboard) {
    SilentTimeDialog form;
    form.show();
    form.TimeEdit->setFocus();
    QTest::keyClicks(form.TimeEdit, QStringLiteral("a0 "));
    EXPECT_EQ(form.TimeEdit->text(), "");
    QTest::keyClicks(form.TimeEdit, QStringLiteral("56"));
    EXPECT_EQ(form.TimeEdit->text(), "5");
    QTest::keyClick(form.TimeEdit, Qt::Key_Backspace);
    EXPECT_EQ(form.TimeEdit->text(), "5");
    form.TimeEdit->selectAll();
    QTest::keyClick(form.TimeEdit, Qt::Key_8);
    EXPECT_EQ(form.TimeEdit->text(), "8");
    EXPECT_FALSE(form.TimeEdit->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(CorrectionDialogs, SilentTimeOutsideOneToNineWarnsAndKeepsTheDialogOpen) {
    // All but the empty ones can only come by pasting; the settings file keeps 0..9.
    for (const char* text : {"", "  ", "x", "0", "10", "12", "-3", "99999999999", "1.5"}) {
        SCOPED_TRACE(text);
        GlobalSettings.SilentAvgVolTime = 4;
        // A fresh dialog for each text, so no warning or state carries over from the previous row.
        SilentTimeDialog form;
        form.show();
        form.TimeEdit->setText(QString::fromUtf8(text));
        QString warning;
        testing::AnswerNextModal([&warning](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                warning = box->text();
                box->accept();
            }
        });
        form.OKBtn->click();
        // Language is 0 after the fixture's reset, so the Japanese warning is expected.
        EXPECT_EQ(warning, "秒数を1～9秒で設定してください。");
        // After the warning the dialog stays open and the setting keeps 4. Cancel then still
        // closes it as rejected without writing anything.
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(GlobalSettings.SilentAvgVolTime, 4);
        form.CancelBtn->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(GlobalSettings.SilentAvgVolTime, 4);
    }
}

} // namespace
} // namespace levora

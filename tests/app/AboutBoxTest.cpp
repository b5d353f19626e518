/*
 * Tests for the About dialog. Each show rebuilds its texts from GlobalSettings.Language as it is
 * at that moment. Clicking either link hands that link's own address to the injected URL opener
 * and leaves the box open, and a refused open raises a message box that names the address. Escape,
 * Return and the OK button all close it. The fixture clears GlobalSettings before and after each
 * test and puts a lambda in place of the real browser call; the lambda records every URL it gets
 * and returns browserPresent.
 */
#include "app/dialogs/AboutBox.h"

#include "ModalAnswer.h"
#include "QtTestApplication.h"
#include "app/common/AppVersion.h"
#include "app/common/SupportPages.h"
#include "core/settings/SettingsModel.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace levora {
namespace {

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::EnsureQtApplication<QApplication>();
        GlobalSettings = {};
        box = std::make_unique<AboutBox>();
        // The opener's return value tells the box whether the page was opened, so setting
        // browserPresent to false drives the box down its failure path.
        box->SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url.toString());
            return browserPresent;
        });
    }
    void TearDown() override { GlobalSettings = {}; }

    std::unique_ptr<AboutBox> box;
    std::vector<QString> opened;
    bool browserPresent = true;
};

TEST_F(AboutBoxTest, EachShowTakesTheLanguageOfTheMomentAndItsSupportPage) {
    struct Case {
        int language;
        const char* caption;
        const char* websiteLabel;
        const char* supportPage;
        const char* closeButton;
        // Vertical gap in pixels from MesLbl down to BrightfenLbl, expected to be 2 in the
        // Japanese layout and 0 in the English one.
        int brightfenBelowNotice;
    };
    // Japanese, then English, then Japanese again: a box that sets its texts only on the first
    // show, or that keeps the previous language, fails on the third row.
    const Case cases[] = {
        {0, "バージョン情報", "Levoraサポートページ", kSupportPageJapanese, "閉じる", 2},
        {1, "About Levora", "Levora Website", kSupportPageEnglish, "OK", 0},
        {0, "バージョン情報", "Levoraサポートページ", kSupportPageJapanese, "閉じる", 2},
    };
    const QString homePage = box->URLLabel->text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        GlobalSettings.Language = c.language;
        box->show();
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(box->WebSiteLbl->text(), QString::fromUtf8(c.websiteLabel));
        EXPECT_EQ(box->LevoraURLLbl->text(), QString::fromUtf8(c.supportPage));
        EXPECT_EQ(box->OKBtn->text(), QString::fromUtf8(c.closeButton));
        EXPECT_EQ(box->URLLabel->text(), homePage);
        EXPECT_EQ(box->BrightfenLbl->y() - box->MesLbl->y(), c.brightfenBelowNotice);
        EXPECT_EQ(box->Label3->font().family(), "Times New Roman");
        EXPECT_EQ(box->Label3->text(), "Levora " + AppVersion());
        // Closing after each row makes the next show start from a hidden dialog.
        box->reject();
    }
}

TEST_F(AboutBoxTest, LinksOpenTheirOwnAddressAndTheBoxStaysOpen) {
    GlobalSettings.Language = 1;
    box->show();
    QTest::mouseClick(box->URLLabel, Qt::LeftButton);
    QTest::mouseClick(box->LevoraURLLbl, Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<QString>{box->URLLabel->text(), kSupportPageEnglish}));
    EXPECT_TRUE(box->isVisible());

    // Nothing to open web pages with: the box says so and names the address.
    browserPresent = false;
    QString told;
    // The callback receives the next modal widget, keeps the message box text and accepts the box
    // so that the mouse click returns.
    testing::AnswerNextModal([&told](QWidget* modal) {
        if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            told = message->text();
            message->accept();
        }
    });
    QTest::mouseClick(box->LevoraURLLbl, Qt::LeftButton);
    EXPECT_TRUE(told.contains(kSupportPageEnglish)) << told.toStdString();
    EXPECT_TRUE(told.startsWith("No program to open web pages")) << told.toStdString();
    EXPECT_TRUE(box->isVisible());
}

TEST_F(AboutBoxTest, EscapeEnterAndOkAllClose) {
    for (const auto key : {Qt::Key_Escape, Qt::Key_Return}) {
        box->show();
        box->activateWindow();
        QTest::keyClick(box.get(), key);
        EXPECT_FALSE(box->isVisible()) << key;
        EXPECT_EQ(box->result(), key == Qt::Key_Escape ? QDialog::Rejected : QDialog::Accepted);
    }
    box->show();
    box->OKBtn->click();
    EXPECT_FALSE(box->isVisible());
}

} // namespace
} // namespace levora

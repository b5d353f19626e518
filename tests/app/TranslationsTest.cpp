// The catalogues behind every text: the language menus, the switch, the texts
// Levora shows in Japanese whatever the language, and the core's messages.
#include "app/texts/Translations.h"
#include "MainWindowFixture.h"
#include "ModalAnswer.h"
#include "app/dialogs/CorrectionDialogTexts.h"
#include "app/recording/RecordingTexts.h"
#include "core/settings/SettingsMessages.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>

using namespace levora;
using namespace levora::testing;

namespace {

class Translations : public MainWindowFixture {
protected:
    // The translator is cleared before the fixture's own teardown so that no catalogue carries
    // over into the next test.
    void TearDown() override {
        SetTextTranslator(nullptr);
        MainWindowFixture::TearDown();
    }
    // Finds an action by its object name; the tests use the result without a null check.
    static QAction* Item(MainWindow& f, const char* name) {
        return f.findChild<QAction*>(QLatin1String(name));
    }
};

} // namespace

TEST_F(Translations, TheLanguageMenusOfferEachCatalogueInItsOwnLanguage) {
    const std::vector<LanguageChoice>& languages = AvailableLanguages();
    ASSERT_GE(languages.size(), 2U);
    MainWindow& f = StartForm();
    // 7 names no catalogue: English, as every value but 0 always was.
    for (const std::int32_t language : {0, 1, 7}) {
        SCOPED_TRACE(language);
        GlobalSettings.Language = language;
        // Emitting aboutToShow makes both menus build their items for the current language before
        // they are inspected.
        emit f.TrayMenu()->aboutToShow();
        emit f.GraphMenu()->aboutToShow();
        for (const char* menu : {"LanguagePopupMenu", "LanguageL1"}) {
            // The Language item has the same text in every language, so a user can always find it.
            EXPECT_EQ(Item(f, menu)->text(), QStringLiteral("Language(&L)"));
            const QList<QAction*> items = Item(f, menu)->menu()->actions();
            ASSERT_EQ(items.size(), static_cast<qsizetype>(languages.size()));
            EXPECT_EQ(items[0]->text(), QStringLiteral("日本語(&J)"));
            EXPECT_EQ(items[1]->text(), QStringLiteral("&English"));
            // Japanese is ticked only for 0, and English for every other value, including 7.
            EXPECT_EQ(items[0]->isChecked(), language == 0);
            EXPECT_EQ(items[1]->isChecked(), language != 0);
        }
        EXPECT_EQ(Item(f, "MuteMenu")->text(),
                  language == 0 ? QStringLiteral("ミュート(&M)") : QStringLiteral("&Mute"));
    }
    f.EndBtnClick();
}

TEST_F(Translations, ChoosingALanguageInstallsItsCatalogueAndEnglishRemovesIt) {
    // Alternating twice checks that installing and removing the catalogue can be repeated; with
    // English the source text comes back unchanged.
    for (const std::int32_t language : {0, 1, 0, 1}) {
        ChooseLanguage(language);
        EXPECT_EQ(GlobalSettings.Language, language);
        EXPECT_EQ(QCoreApplication::translate("Menus", "Display Always In &Front"),
                  language == 0 ? QStringLiteral("常に前面に表示(&T)")
                                : QStringLiteral("Display Always In &Front"));
    }
}

TEST_F(Translations, WhatLevoraAlwaysSaidInJapaneseItStillSaysInEnglish) {
    // English is stored and opening the capture fails, so the first start shows its warning; the
    // answer is set up before StartForm because the box blocks it.
    StoreSettings([](LevoraSettings& s) { s.Language = 1; });
    capture->failOpen = true;
    QString warning;
    AnswerNextModal([&warning](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            warning = box->text();
            box->accept();
        }
    });
    MainWindow& f = StartForm();
    EXPECT_EQ(GlobalSettings.Language, 1);
    // This warning stays in Japanese even though English was chosen.
    EXPECT_EQ(warning, QStringLiteral("ステレオミキサー音源デバイスのオープンに失敗しました。\n"
                                      "ステレオミキサーが有効で無い可能性があります。\n"
                                      "ループバック音源に切り替える場合は、\n"
                                      "この後表示されるLevoraの画面を右クリックして表示されるメニ"
                                      "ューで音源の切り替えを行ってください。"));
    // Texts from the tables shown through Localized stay in Japanese whatever the language.
    EXPECT_EQ(Localized(TextById(SilentAvgVolDialogTexts, "NoSeconds")),
              QStringLiteral("秒数を1～9秒で設定してください。"));
    EXPECT_EQ(Localized(TextById(RecordingTexts, "SaveFailed")).arg(QStringLiteral("disk full")),
              QStringLiteral("録音データのWAVEファイル出力に失敗しました。\ndisk full"));
    EXPECT_EQ(Localized(TextById(RecordingTexts, "SaveFilter")),
              QStringLiteral("Waveファイル(*.wav)"));
    f.EndBtnClick();
}

TEST_F(Translations, TheSettingsFileMessagesFollowTheLanguage) {
    // The core's settings file messages go through the app's translator, and DescribeStoreIssues
    // uses GlobalSettings.Language as it stands at each call.
    TranslateCoreTexts();
    const auto issue = [](StoreIssue::Kind kind, const char* systemError) {
        StoreIssue made;
        made.kind = kind;
        made.location = "/c/levora.reg";
        made.movedTo = "/c/levora.reg.broken-1";
        made.systemError = systemError;
        return made;
    };
    StoreIssue setAside = issue(StoreIssue::Kind::SetAside, "");
    setAside.parse = RegParseError{RegParseError::Kind::BadLine, 3};
    // The system error text is placed unchanged inside the parentheses of the message.
    const StoreIssue unreadable = issue(StoreIssue::Kind::Unreadable, "Is a directory");
    const StoreIssue writeFailed = issue(StoreIssue::Kind::WriteFailed, "Read-only file system");
    const struct {
        std::int32_t language;
        StoreIssue issue;
        const char* told;
    } cases[] = {
        {0, setAside,
         "設定ファイル \"/c/levora.reg\" を読み込めませんでした（3 行目を解釈できません）。\n"
         "このファイルは \"/c/levora.reg.broken-1\" という名前で残してあります。Levora "
         "は既定の設定で動作します。"},
        {0, unreadable,
         "設定ファイル \"/c/levora.reg\" を読み込めませんでした（Is a directory）。\n"
         "別の名前で残すこともできなかったため、このファイルには手を付けません。Levora "
         "は既定の設定で動作し、このファイルを移動できるようになるまで設定を保存しません。"},
        {0, writeFailed,
         "設定を \"/c/levora.reg\" に保存できませんでした（Read-only file system）。\n"
         "設定は Levora の実行中は保持され、次の保存のときに再び保存を試みます。"},
        {1, setAside,
         "The settings file \"/c/levora.reg\" could not be read (line 3 cannot be "
         "understood).\nIt has been kept as \"/c/levora.reg.broken-1\". Levora runs on the "
         "default settings."},
    };
    for (const auto& c : cases) {
        GlobalSettings.Language = c.language;
        EXPECT_EQ(DescribeStoreIssues({c.issue}), c.told);
    }
}

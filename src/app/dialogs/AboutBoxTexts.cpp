#include "app/dialogs/AboutBoxTexts.h"

#include "app/common/SupportPages.h"

namespace levora {

const std::array<UiText, 7> AboutBoxTexts{{
    {"Caption", "バージョン情報", "About Levora"},
    {"BrightfenLbl", "Brightfen", "Brightfen"},
    {"HomepageLbl", "ホームページ", "Brightfen Website"},
    {"WebSiteLbl", "Levoraサポートページ", "Levora Website"},
    {"LevoraURLLbl", kSupportPageJapanese, kSupportPageEnglish},
    {"OKBtn", "閉じる", "OK"},
    {"NoBrowser", "Webページを開くプログラムが見つかりません。\n%1",
     "No program to open web pages was found.\n%1"},
}};

} // namespace levora

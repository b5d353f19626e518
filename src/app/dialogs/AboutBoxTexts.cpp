/*
 * Pairs each About box control's object name, plus "Caption" and "NoBrowser", with its
 * translatable text. FormShow finds entries by these ids.
 */
#include "app/dialogs/AboutBoxTexts.h"

namespace levora {

const std::array<UiText, 6> AboutBoxTexts{{
    {"Caption", LEVORA_TEXT("AboutBox", "About Levora")},
    {"BrightfenLbl", LEVORA_TEXT("AboutBox", "Brightfen")},
    {"HomepageLbl", LEVORA_TEXT("AboutBox", "Brightfen Website")},
    {"WebSiteLbl", LEVORA_TEXT("AboutBox", "Levora Website")},
    {"OKBtn", LEVORA_TEXT("AboutBox", "OK")},
    {"NoBrowser", LEVORA_TEXT("AboutBox", "No program to open web pages was found.\n%1")},
}};

} // namespace levora

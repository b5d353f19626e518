#pragma once

namespace levora {

// Levora's support pages, opened from the menus in the language chosen.
inline constexpr const char* kSupportPageJapanese = "https://www.brightfen.com/levora/ja/support/";
inline constexpr const char* kSupportPageEnglish = "https://www.brightfen.com/levora/en/support/";

} // namespace levora

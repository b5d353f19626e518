/*
 * Checks the tray's volume display. TrayPercent scales a volume against its maximum into a whole
 * percent, and TrayIconIndex picks an icon from that percent. TrayTip builds the tooltip "Levora
 * (name)(percent%)" with an optional extra line, cut to 127 UTF-16 units without splitting a
 * character.
 */
#include "core/tray/TrayStatus.h"

#include "core/settings/TextEncoding.h"

#include <gtest/gtest.h>

using namespace levora;

TEST(TrayStatus, PercentIconAndTipFollowTheVolume) {
    const struct {
        std::uint32_t volume;
        std::uint32_t percent;
        int icon;
    } cases[] = {
        {0, 0, 1},      {5898, 8, 1},    {6553, 9, 1},    {6554, 10, 2},
        {26214, 40, 5}, {64880, 99, 10}, {65534, 99, 10}, {65535, 100, 11},
    };
    // The percent truncates volume × 100 / 65535, so 6553 gives 9.99, hence 9, while 6554 gives
    // 10. The icon index is percent / 10 + 1, so 40% picks 5 and 100% picks 11.
    for (const auto& c : cases) {
        const std::uint32_t percent = TrayPercent(c.volume, 65535);
        EXPECT_EQ(percent, c.percent) << c.volume;
        EXPECT_EQ(TrayIconIndex(percent), c.icon) << c.volume;
    }
    // A zero maximum yields 0 rather than a division by zero.
    EXPECT_EQ(TrayPercent(100, 0), 0U);
    EXPECT_EQ(TrayTip("設定１", 40), "Levora (設定１)(40%)");
    EXPECT_EQ(TrayTip("Setting1", 100), "Levora (Setting1)(100%)");
    EXPECT_EQ(TrayTip("Setting1", 5, "Held: Music"), "Levora (Setting1)(5%)\nHeld: Music");
}

TEST(TrayStatus, ALongNameIsCutTo127Utf16CharactersWithoutSplittingOne) {
    // With ASCII text, one byte is one UTF-16 unit, so the whole tip comes to 127 bytes.
    const std::string ascii = TrayTip(std::string(300, 'n'), 50);
    EXPECT_EQ(ascii.size(), 127U);
    EXPECT_EQ(ascii.substr(0, 8), "Levora (");

    std::string japanese;
    for (int i = 0; i < 300; ++i) {
        japanese += "設";
    }
    const std::string cutJapanese = TrayTip(japanese, 50);
    EXPECT_TRUE(IsValidUtf8(cutJapanese));
    // Each 設 takes three UTF-8 bytes but one UTF-16 unit, so the limit counts UTF-16 units, not
    // bytes.
    EXPECT_EQ(Utf8ToUtf16Le(cutJapanese).size(), 127U * 2);

    // A character outside the BMP takes two UTF-16 units and is never split.
    std::string emoji;
    for (int i = 0; i < 100; ++i) {
        emoji += "\xF0\x9F\x94\x8A";
    }
    const std::string cutEmoji = TrayTip(emoji, 50);
    EXPECT_TRUE(IsValidUtf8(cutEmoji));
    EXPECT_EQ(Utf8ToUtf16Le(cutEmoji).size(), 126U * 2); // 8 + 59 pairs; the 60th would not fit
}

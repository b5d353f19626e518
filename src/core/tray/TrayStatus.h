#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace levora {

// The tray shows the master volume in whole percent of the device's range.
std::uint32_t TrayPercent(std::uint32_t volume, std::uint32_t volumeMax);

// Which of the twelve tray images stands for a percentage: 1 for 0..9 %,
// 2 for 10..19 %, ..., 10 for 90..99 %, 11 for 100 %. Image 0 is never shown.
inline constexpr int kTrayIconCount = 12;
int TrayIconIndex(std::uint32_t percent);

// The tray tip holds at most this many UTF-16 characters.
inline constexpr std::size_t kTrayTipLimit = 127;

// "Levora (<name>)(<percent>%)", followed on a line of its own by `note` when
// there is one, cut to kTrayTipLimit UTF-16 characters without splitting a
// character.
std::string TrayTip(std::string_view settingName, std::uint32_t percent,
                    std::string_view note = {});

} // namespace levora

#pragma once

#include <cstdint>
#include <string>

namespace levora {

// The steps of the window's − and + buttons. Divisions truncate toward zero,
// so a value off the grid snaps onto it.

// The reaction speeds step through 1, unit, 2 × unit, …, top; minus from the
// smallest multiple goes to 1 and plus from 1 to the smallest multiple.
int32_t SpeedStepDown(int32_t value, int32_t unit, int32_t top);
int32_t SpeedStepUp(int32_t value, int32_t unit, int32_t top);

// The target level moves by `change` dB without a bound of its own, but a
// hand-edited target at the edge of the integer range stays there.
int32_t TargetStep(int32_t target, int32_t change);

// One bar character per unit of the DOWN and UP speeds.
inline constexpr int32_t kDownSpeedUnit = 4;
inline constexpr int32_t kUpSpeedUnit = 32;

// The master volume moves in steps of 4096 device units; the caller clamps
// the result to the device's range.
int32_t VolumeStepDown(int32_t volume);
int32_t VolumeStepUp(int32_t volume);

// A bar of `characters` vertical lines (none for zero or less).
std::string BarText(int32_t characters);

} // namespace levora

/*
 * Pure arithmetic for the panel's − and + buttons: speeds on a grid of unit with 1 below it, the
 * target by saturating addition, and the master volume on a 4096 grid.
 */
#include "core/volume/PanelSteps.h"

#include <algorithm>
#include <cstdint>

namespace levora {

namespace {
constexpr int32_t kVolumeStep = 4096;
}

int32_t SpeedStepDown(int32_t value, int32_t unit, int32_t top) {
    if (value < 2 * unit) {
        return 1;
    }
    if (value > top + 2 * unit - 1) {
        return top;
    }
    // E.g. with unit 4, both 10 and 8 step down to 4; values below 2 × unit go to 1.
    return ((value - unit) / unit) * unit;
}

int32_t SpeedStepUp(int32_t value, int32_t unit, int32_t top) {
    if (value < 0) {
        return 1;
    }
    if (value > top - 1) {
        return top;
    }
    return ((value + unit) / unit) * unit;
}

int32_t TargetStep(int32_t target, int32_t change) {
    const int64_t next = int64_t{target} + change;
    return static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX));
}

int32_t VolumeStepDown(int32_t volume) {
    // E.g. 5000 steps down to 0 and up to 8192.
    return ((volume - kVolumeStep) / kVolumeStep) * kVolumeStep;
}

int32_t VolumeStepUp(int32_t volume) {
    return ((volume + kVolumeStep) / kVolumeStep) * kVolumeStep;
}

std::string BarText(int32_t characters) {
    return characters > 0 ? std::string(static_cast<size_t>(characters), '|') : std::string();
}

} // namespace levora

#include "analysis/BandLevels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace levora {

int32_t BinLevel(double power) {
    if (!(power > kNoiseFloorPower)) {
        return kSilentBandLevel;
    }
    const double db = 10.0 * std::log(power / kReferencePower) / std::numbers::ln10;
    return -static_cast<int32_t>(db - 0.5);
}

namespace {

// The level of bins [lo, hi). BinLevel falls as the power rises, except at the noise
// floor, where it jumps to kSilentBandLevel; so the loudest level is that of the largest
// power above the floor, or kSilentBandLevel if lower and some bin lies at the floor.
// This needs one logarithm per band instead of one per bin.
int32_t LoudestBin(std::span<const double> re, std::span<const double> im, std::size_t lo,
                   std::size_t hi) {
    if (lo >= hi) {
        return kEmptyBandLevel;
    }
    double largest = 0.0;
    double smallest = std::numeric_limits<double>::infinity();
    for (std::size_t k = lo; k < hi; ++k) {
        const double power = re[k] * re[k] + im[k] * im[k];
        largest = std::max(largest, power);
        smallest = std::min(smallest, power);
    }
    int32_t level = std::numeric_limits<int32_t>::max();
    if (largest > kNoiseFloorPower) {
        level = BinLevel(largest);
    }
    if (!(smallest > kNoiseFloorPower)) {
        level = std::min(level, kSilentBandLevel);
    }
    return level;
}

} // namespace

void MeasureBands(std::span<const double> re, std::span<const double> im,
                  std::span<int32_t, kBandCount> levels) {
    std::size_t top = std::min(re.size(), im.size()) / 2;
    for (int pair = 0; pair < kBandCount / 2; ++pair) {
        const auto mid = static_cast<std::size_t>(static_cast<double>(top) * 0.707107 + 0.5);
        levels[static_cast<std::size_t>(kBandCount - 1 - 2 * pair)] = LoudestBin(re, im, mid, top);
        top /= 2;
        levels[static_cast<std::size_t>(kBandCount - 2 - 2 * pair)] = LoudestBin(re, im, top, mid);
    }
}

int32_t MeterLevel(const BandLevelTable& bandLevel, int channel) {
    const auto& bands = bandLevel[static_cast<std::size_t>(channel)];
    const int32_t loudest = *std::min_element(bands.begin(), bands.end() - 1);
    return std::min({loudest, 999, 72});
}

} // namespace levora

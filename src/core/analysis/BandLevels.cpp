#include "core/analysis/BandLevels.h"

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
    // Four running maxima keep the loop free of one long dependency chain.
    double largest[4] = {0.0, 0.0, 0.0, 0.0};
    bool atFloor = false;
    std::size_t k = lo;
    for (; k + 4 <= hi; k += 4) {
        for (std::size_t lane = 0; lane < 4; ++lane) {
            const double power = re[k + lane] * re[k + lane] + im[k + lane] * im[k + lane];
            largest[lane] = std::max(largest[lane], power);
            atFloor |= !(power > kNoiseFloorPower);
        }
    }
    for (; k < hi; ++k) {
        const double power = re[k] * re[k] + im[k] * im[k];
        largest[0] = std::max(largest[0], power);
        atFloor |= !(power > kNoiseFloorPower);
    }
    const double loudest =
        std::max(std::max(largest[0], largest[1]), std::max(largest[2], largest[3]));
    int32_t level = std::numeric_limits<int32_t>::max();
    if (loudest > kNoiseFloorPower) {
        level = BinLevel(loudest);
    }
    if (atFloor) {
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

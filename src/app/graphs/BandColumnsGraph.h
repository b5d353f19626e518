#pragma once

#include "core/analysis/BandLevels.h"

#include <QImage>
#include <array>
#include <cstdint>

namespace levora {

// Falling peak marks of the spectrum, [channel][band], in percent of the box height.
using PeakHoldTable = std::array<std::array<int32_t, kBandCount>, 2>;

struct SpectrumView {
    const BandLevelTable* BandLevel = nullptr;
    int32_t TargetDb = 0;                                      // negative dB
    const std::array<int32_t, kBandCount>* Loudness = nullptr; // per-band weights in dB
};

// One band column: a thin bar per channel (left dark cyan, right aqua) in 10 %
// segments, yellow above the band's target and red 20 % further up, a short
// target line across both and a peak mark that falls 4 % per call until it
// meets its bar. Draws over what the bitmap already holds (the box's background).
void DrawSpectrumBand(QImage& bitmap, int band, const SpectrumView& view, PeakHoldTable& peakHold);

// All twenty columns, from the highest band down.
void DrawSpectrumBands(QImage& bitmap, const SpectrumView& view, PeakHoldTable& peakHold);

} // namespace levora

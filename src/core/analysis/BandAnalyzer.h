#pragma once

#include "core/analysis/AnalysisWindow.h"
#include "core/analysis/BandLevels.h"
#include "core/analysis/FFT.h"
#include "core/audio/StereoSampleBlock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace levora {

// The master volume to apply to the samples before the analysis, for the mixer back end,
// whose capture hears the sound before the master volume (not used with the endpoint
// volume, which is the path on Linux).
struct MixerVolume {
    int32_t CurrentVolume = 0;
    int32_t VolumeMax = 0;
};

// Turns each block of captured sound into 20 half-octave band levels per channel.
// Per channel: the DC offset is removed, the window of WindowType is applied, a
// 4096-point real transform is taken and each band keeps its loudest bin.
// One instance lives as long as the main window; it holds the transform tables, the
// window cache and scratch buffers, so analysing a block allocates nothing.
class BandAnalyzer {
public:
    static constexpr int32_t kTransformSize = 4096;
    static constexpr int32_t kMaxWindowHalf = kTransformSize / 2;
    // The DC offset removed from a block is limited to this many sample units.
    static constexpr double kMaxDcOffset = 768.0;

    BandAnalyzer();

    // Analyses `count` frames of both channels into BandLevel. Returns false, leaving
    // BandLevel as it was, when the block is empty (count < 1). Only the first 4096 frames
    // take part; a shorter block is windowed over its own length (the largest even part
    // of it) and padded with zeros.
    bool AnalyzeSpectrum(int32_t count, ChannelPair channels,
                         std::optional<MixerVolume> mixerVolume = std::nullopt);

    // The window type of the current setting; a change takes effect at the next block.
    int32_t WindowType = kDefaultWindowType;
    // Band levels of the newest block: [channel][band]. Silence until the first block.
    BandLevelTable BandLevel;

    // The window in use: recomputed only when the half length or the type changes.
    int32_t CachedWindowLength = -1;
    int32_t CachedWindowType = -1;
    std::array<double, kMaxWindowHalf> WindowCoefficients{};

private:
    void AnalyzeChannel(int channel, int32_t count, const int32_t* samples,
                        const std::optional<MixerVolume>& mixerVolume);

    FFT Fft;
    std::vector<double> Re;
    std::vector<double> Im;
};

} // namespace levora

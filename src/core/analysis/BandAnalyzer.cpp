#include "core/analysis/BandAnalyzer.h"

#include <algorithm>
#include <cstddef>

namespace levora {

BandAnalyzer::BandAnalyzer()
    : Re(static_cast<std::size_t>(kTransformSize)), Im(static_cast<std::size_t>(kTransformSize)) {
    for (auto& channel : BandLevel) {
        channel.fill(kSilentBandLevel);
    }
}

bool BandAnalyzer::AnalyzeSpectrum(int32_t count, ChannelPair channels,
                                   std::optional<MixerVolume> mixerVolume) {
    if (count < 1) {
        return false;
    }
    AnalyzeChannel(0, count, channels[0], mixerVolume);
    AnalyzeChannel(1, count, channels[1], mixerVolume);
    return true;
}

void BandAnalyzer::AnalyzeChannel(int channel, int32_t count, const int32_t* samples,
                                  const std::optional<MixerVolume>& mixerVolume) {
    const auto used = static_cast<std::size_t>(std::min(count, kTransformSize));
    const int32_t half = count <= kTransformSize - 1 ? count / 2 : kMaxWindowHalf;

    // Samples, scaled to the played level for the mixer back end; zeros after them. The
    // sum is exact in 64-bit integers, so it equals the sum in double precision taken in
    // any order, and it needs no serial chain of floating-point additions.
    int64_t sum = 0;
    if (mixerVolume && mixerVolume->VolumeMax > 0) {
        const int64_t volume = mixerVolume->CurrentVolume;
        const int64_t volumeMax = mixerVolume->VolumeMax;
        for (std::size_t j = 0; j < used; ++j) {
            const int64_t s = samples[j] * volume / volumeMax;
            sum += s;
            Re[j] = static_cast<double>(s);
        }
    } else {
        for (std::size_t j = 0; j < used; ++j) {
            sum += samples[j];
            Re[j] = static_cast<double>(samples[j]);
        }
    }
    std::fill(Re.begin() + static_cast<std::ptrdiff_t>(used), Re.end(), 0.0);

    // Remove the DC offset, at most kMaxDcOffset of it.
    const double offset = std::clamp(static_cast<double>(sum) / static_cast<double>(used),
                                     -kMaxDcOffset, kMaxDcOffset);
    for (std::size_t j = 0; j < used; ++j) {
        Re[j] -= offset;
    }

    if (half != CachedWindowLength || WindowType != CachedWindowType) {
        ComputeWindow(WindowType, half, WindowCoefficients);
        CachedWindowLength = half;
        CachedWindowType = WindowType;
    }
    // The window spans the first 2*half samples: rising half, then its mirror image.
    const auto n = static_cast<std::size_t>(half);
    for (std::size_t j = 0; j < n; ++j) {
        Re[j] *= WindowCoefficients[j];
        Re[2 * n - 1 - j] *= WindowCoefficients[j];
    }

    Fft.Transform(Re, Im);
    MeasureBands(Re, Im, BandLevel[static_cast<std::size_t>(channel)]);
}

} // namespace levora

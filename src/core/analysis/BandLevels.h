#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace levora {

// Twenty half-octave bands per channel, band 0 lowest; channel 0 left, 1 right.
// Each value is the level of the band's loudest bin in whole dB below the reference
// power kReferencePower (0 loudest, larger quieter, negative louder than the reference).
constexpr int kBandCount = 20;
using BandLevelTable = std::array<std::array<int32_t, kBandCount>, 2>;

// About the power of a full-scale 16-bit sine in one bin after the default window.
constexpr double kReferencePower = 7e7;
// Bins at or below this power count as silence.
constexpr double kNoiseFloorPower = 1e-7;
// The level of a band whose every bin is at or below the noise floor.
constexpr int32_t kSilentBandLevel = 128;
// The level of a band that holds no bin at all (only for very small transforms).
constexpr int32_t kEmptyBandLevel = 255;

// The level of one bin of power `power`: 10*log10(power / reference) - 0.5 truncated
// toward zero, sign reversed; kSilentBandLevel at or below the noise floor.
int32_t BinLevel(double power);

// The band levels of one channel from its spectrum (re, im of equal size; only the lower
// half, bins 0..size/2-1, is read). Each octave [top/2, top) below top = size/2 is split
// at its geometric middle, from the top down; bins 0 and 1 belong to no band for size
// 4096. Each band reports its loudest bin.
void MeasureBands(std::span<const double> re, std::span<const double> im,
                  std::span<int32_t, kBandCount> levels);

// The level-bar reading of a channel: its loudest band among the 19 lower ones (the top
// band does not count), in dB below the reference, at most 72 (72 or more dB down).
int32_t MeterLevel(const BandLevelTable& bandLevel, int channel);

} // namespace levora

#pragma once

#include <cstdint>
#include <span>

namespace levora {

// Window types as stored in a setting's FftWindowType.
constexpr int32_t kHannWindow = 0;
constexpr int32_t kHammingWindow = 1;
constexpr int32_t kBlackmanWindow = 2;
constexpr int32_t kTriangleWindow = 3;
constexpr int32_t kGaussianWindow = 5;
constexpr int32_t kNarrowGaussianWindow = 6;
constexpr int32_t kTaperedFlatTopWindow = 7;
constexpr int32_t kDefaultWindowType = kBlackmanWindow;

// True for the types above; any other stored value has no window of its own.
constexpr bool HasWindowOfItsOwn(int32_t windowType) {
    switch (windowType) {
    case kHannWindow:
    case kHammingWindow:
    case kBlackmanWindow:
    case kTriangleWindow:
    case kGaussianWindow:
    case kNarrowGaussianWindow:
    case kTaperedFlatTopWindow:
        return true;
    default:
        return false;
    }
}

// Fills coefficients[0..n-1] with the rising half of a window of length 2n that is
// symmetric about its centre (the caller mirrors it onto the second half). Nothing
// happens for n < 1; n is limited to the size of `coefficients`. A type without a
// window of its own (4, or anything outside 0..7) gets the default window, so a stray
// stored value cannot silence the analysis.
void ComputeWindow(int32_t windowType, int32_t n, std::span<double> coefficients);

} // namespace levora

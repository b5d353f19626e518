/*
 * Computes the rising half of an analysis window. ComputeWindow limits n to the span, and
 * Coefficient evaluates the chosen type's formula at x = i / n.
 */
#include "core/analysis/AnalysisWindow.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace levora {

namespace {

double Coefficient(int32_t windowType, int32_t i, int32_t n) {
    constexpr double pi = std::numbers::pi;
    // x runs from 0 to just under 1. For example, Hann with n = 4 and i = 2 gives 0.5 - 0.5 cos(pi
    // / 2) = 0.5.
    const double x = static_cast<double>(i) / static_cast<double>(n);
    switch (windowType) {
    case kHannWindow:
        return 0.5 - 0.5 * std::cos(pi * x);
    case kHammingWindow:
        return 0.54 - 0.46 * std::cos(pi * x);
    case kTriangleWindow:
        return x;
    case kGaussianWindow: {
        // t falls from 4.24 at i = 0 towards 0 at the centre, so the edge value is exp(-0.25 *
        // 17.98), about 0.011.
        const double t = 4.24 * static_cast<double>(n - i) / static_cast<double>(n);
        return std::exp(-0.25 * t * t);
    }
    case kNarrowGaussianWindow: {
        const double t = 6.5 * static_cast<double>(n - i) / static_cast<double>(n);
        return std::exp(-0.25 * t * t);
    }
    case kTaperedFlatTopWindow:
        // On the first half, the full-period cosine rises from 0 to 1; after that the window stays
        // flat at 1.
        return i < n / 2 ? 0.5 - 0.5 * std::cos(2.0 * pi * x) : 1.0;
    default: // Blackman, also for types without a window of their own
        return 0.42 - 0.5 * std::cos(pi * x) + 0.08 * std::cos(2.0 * pi * x);
    }
}

} // namespace

void ComputeWindow(int32_t windowType, int32_t n, std::span<double> coefficients) {
    // The INT32_MAX cap keeps the cast from overflowing. A negative n leaves the loop without a
    // pass.
    n = std::min(n, static_cast<int32_t>(std::min<std::size_t>(coefficients.size(), INT32_MAX)));
    for (int32_t i = 0; i < n; ++i) {
        coefficients[static_cast<std::size_t>(i)] = Coefficient(windowType, i, n);
    }
}

} // namespace levora

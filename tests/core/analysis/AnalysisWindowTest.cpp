/*
 * Checks ComputeWindow, which fills a buffer with the rising half of a window of the given type
 * and length. The expected values are written out in closed form for n = 4. Further tests show
 * that unknown types fall back to the default window, and that writing stops at both the requested
 * length and the buffer size.
 */
#include "core/analysis/AnalysisWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

using namespace levora;

TEST(ComputeWindow, RisingHalvesOfEachType) {
    constexpr double pi = std::numbers::pi;
    struct Case {
        int32_t type;
        std::vector<double> expected; // w[0..n-1] for n = 4
    };
    // The Gaussian arguments step down evenly, 4.24 times (1 - i/4), so w[i] = exp(-0.25 a²). The
    // narrow window does the same from 6.5, in steps of 1.625.
    const double g0 = std::exp(-0.25 * 4.24 * 4.24);
    const double g1 = std::exp(-0.25 * 3.18 * 3.18);
    const double n0 = std::exp(-0.25 * 6.5 * 6.5);
    // Each cosine term uses pi·i/n, so the four values are the first half of a window 2n long. For
    // Blackman, i = 2 gives 0.42 - 0 - 0.08 = 0.34.
    const double blackmanQuarter = 0.42 - 0.5 * std::cos(pi / 4) + 0.08 * std::cos(pi / 2);
    const Case cases[] = {
        {kHannWindow, {0.0, 0.5 - 0.5 * std::cos(pi / 4), 0.5, 0.5 - 0.5 * std::cos(3 * pi / 4)}},
        {kHammingWindow,
         {0.08, 0.54 - 0.46 * std::cos(pi / 4), 0.54, 0.54 - 0.46 * std::cos(3 * pi / 4)}},
        {kBlackmanWindow,
         {0.0, blackmanQuarter, 0.34,
          0.42 - 0.5 * std::cos(3 * pi / 4) + 0.08 * std::cos(3 * pi / 2)}},
        {kTriangleWindow, {0.0, 0.25, 0.5, 0.75}},
        {kGaussianWindow, {g0, g1, std::exp(-0.25 * 2.12 * 2.12), std::exp(-0.25 * 1.06 * 1.06)}},
        {kNarrowGaussianWindow,
         {n0, std::exp(-0.25 * 4.875 * 4.875), std::exp(-0.25 * 3.25 * 3.25),
          std::exp(-0.25 * 1.625 * 1.625)}},
        {kTaperedFlatTopWindow, {0.0, 0.5, 1.0, 1.0}},
    };
    for (const Case& c : cases) {
        std::array<double, 4> w{};
        ComputeWindow(c.type, 4, w);
        for (std::size_t i = 0; i < w.size(); ++i) {
            // A tolerance of 1e-15 leaves room only for the same formula, not for an approximation
            // of it.
            EXPECT_NEAR(w[i], c.expected[i], 1e-15) << "type " << c.type << " i " << i;
        }
    }
}

TEST(ComputeWindow, TypesWithoutAWindowOfTheirOwnUseTheDefault) {
    std::array<double, 64> expected{};
    ComputeWindow(kDefaultWindowType, 64, expected);
    // Types 4 and 8, a negative type and an out-of-range type must all match the default array
    // element for element.
    for (int32_t type : {4, 8, -1, 1000}) {
        std::array<double, 64> w{};
        ComputeWindow(type, 64, w);
        EXPECT_EQ(w, expected) << "type " << type;
    }
}

// For n of 0 or -3 the buffer is left untouched. For triangle with n = 2 the result is {0, 0.5}
// and w[2] keeps its 9.
TEST(ComputeWindow, WritesOnlyTheRequestedLengthAndNothingBelowOne) {
    std::array<double, 8> w;
    for (int32_t n : {0, -3}) {
        w.fill(9.0);
        ComputeWindow(kHannWindow, n, w);
        EXPECT_EQ(w[0], 9.0) << "n " << n;
    }
    w.fill(9.0);
    ComputeWindow(kTriangleWindow, 2, w);
    EXPECT_EQ(w[1], 0.5);
    EXPECT_EQ(w[2], 9.0);
    // The length is clipped to the 8-element buffer before the values are computed, so w[7] is
    // 7/8, the value for n = 8, and not 7/100.
    ComputeWindow(kTriangleWindow, 100, w); // limited to the buffer
    EXPECT_EQ(w[7], 7.0 / 8.0);
}

/*
 * Checks a three-component Kalman filter. One update from a reset state is compared against exact
 * gain fractions and the estimate they imply. A steady input is fed until the estimate settles.
 * Reset is shown to move the estimate while leaving the gain the earlier updates built.
 */
#include "core/volume/KalmanFilter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace levora {
namespace {

TEST(KalmanFilter, FirstUpdateFromRest) {
    KalmanFilter filter;
    filter.Reset(40000);
    filter.Update(50000);
    const auto& K = filter.Gain();
    EXPECT_NEAR(K[0], 13.0 / 17.0, 1e-12);
    EXPECT_NEAR(K[1], 6.0 / 17.0, 1e-12);
    EXPECT_NEAR(K[2], 2.0 / 17.0, 1e-12);
    // The innovation is 10000, and the first gain 13/17 moves the estimate to 40000 + 7647.0588.
    EXPECT_NEAR(filter.Estimate(), 47647.0588, 1e-4);
}

TEST(KalmanFilter, SteadyInputOvershootsThenSettles) {
    KalmanFilter filter;
    filter.Reset(40000);
    filter.Update(50000);
    // Both values lie above the 50000 input, so the estimate overshoots before the twenty further
    // updates bring it back.
    const double expected[] = {50239.52, 50406.19};
    for (const double e : expected) {
        filter.Update(50000);
        EXPECT_NEAR(filter.Estimate(), e, 0.01);
    }
    for (int i = 0; i < 20; ++i) {
        filter.Update(50000);
    }
    EXPECT_NEAR(filter.Estimate(), 50000, 1.0);
    const auto& K = filter.Gain();
    // The steady-state gains the filter reaches under a constant input.
    EXPECT_NEAR(K[0], 0.909, 0.001);
    EXPECT_NEAR(K[1], 0.800, 0.001);
    EXPECT_NEAR(K[2], 0.302, 0.001);
}

TEST(KalmanFilter, ResetKeepsCovarianceAndHoldsAConstant) {
    KalmanFilter warmed;
    warmed.Reset(0);
    for (int i = 0; i < 5; ++i) {
        warmed.Update(1000.0 * i);
    }
    warmed.Reset(30000);
    for (int i = 0; i < 10; ++i) {
        warmed.Update(30000);
        // Exact equality on every update shows the ramp from 0 to 4000 leaves no rate that pulls
        // the reset estimate away.
        EXPECT_DOUBLE_EQ(warmed.Estimate(), 30000);
    }
    // The gain after Reset is the one the earlier updates built up, not a fresh one.
    KalmanFilter fresh;
    fresh.Reset(30000);
    fresh.Update(30000);
    EXPECT_NE(warmed.Gain()[0], fresh.Gain()[0]);
}

} // namespace
} // namespace levora

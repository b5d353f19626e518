#include "core/volume/DecideVolume.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace levora {
namespace {

// The decision with a real (not started) volume thread and Kalman filter.
class Decision : public ::testing::Test {
protected:
    Decision() {
        thread.SetReady(true);
        VolumeKalman.Reset(40000);
        state.AiHistogram.Reset(0, 65535);
        SetAllBands(128);
        SetQuietPercent(0);
        in.CurrentVolume = 40000;
    }

    void SetAllBands(int32_t level) {
        for (auto& channel : bands) {
            for (auto& band : channel) {
                band = level;
            }
        }
    }
    // Of 100 left samples, `percent` are below 64 in magnitude.
    void SetQuietPercent(int percent) {
        left.assign(100, 0);
        right.assign(100, 0);
        for (std::size_t i = static_cast<std::size_t>(percent); i < left.size(); ++i) {
            left[i] = (i % 2 == 0) ? 64 : -64;
        }
    }
    VolumeDecision Decide() {
        pair[0] = left.data();
        pair[1] = right.data();
        in.Count = static_cast<int32_t>(left.size());
        in.Channels = pair;
        in.Delivered.Channels = pair;
        in.BandLevel = &bands;
        return DecideVolume(in, state, thread, VolumeKalman);
    }
    // The value the filter was fed in this block (it started at rest at 40000).
    void ExpectFilterFed(int32_t v) {
        KalmanFilter reference;
        reference.Reset(40000);
        reference.Update(v);
        EXPECT_DOUBLE_EQ(VolumeKalman.Estimate(), reference.Estimate()) << "expected " << v;
    }

    VolumeGlideThread thread{{}};
    KalmanFilter VolumeKalman;
    DecisionState state;
    DecisionInput in;
    BandLevelTable bands{};
    std::vector<int32_t> left;
    std::vector<int32_t> right;
    const int32_t* pair[2] = {nullptr, nullptr};
};

struct ExcessCase {
    int Channel;
    std::size_t Band;
    int32_t Level;
    int32_t Weight;
    int32_t TargetDb;
    int32_t Volume; // fed to the filter
};

TEST_F(Decision, ProposalFromTheLoudestWeightedBand) {
    const ExcessCase cases[] = {
        {0, 5, 20, 0, -32, 10047},  // g = 12: 40000 × 10^−0.6
        {1, 19, 20, 0, -32, 10047}, // the right channel counts the same
        {0, 0, 23, -3, -32, 10047}, // a weight of −3 dB makes 23 dB down count as 20
        {0, 7, 32, 0, -32, 40000},  // g = 0 keeps the current volume
    };
    for (const auto& c : cases) {
        SetAllBands(128);
        bands[static_cast<size_t>(c.Channel)][static_cast<size_t>(c.Band)] = c.Level;
        in.Settings.Loudness = {};
        in.Settings.Loudness[c.Band] = c.Weight;
        in.Settings.TargetDb = c.TargetDb;
        VolumeKalman = KalmanFilter();
        VolumeKalman.Reset(40000);
        const auto result = Decide();
        EXPECT_FALSE(result.ForcedVolume);
        ExpectFilterFed(c.Volume);
    }
    // The thread gets the estimate from before each block.
    EXPECT_EQ(thread.GetTargetCount(), 4);
    EXPECT_EQ(thread.GetTarget(0), 40000);
}

// Weights and targets straight from a hand-edited file: the sums must not
// overflow, and the outcome is the one of a hugely loud or quiet block.
TEST_F(Decision, ExtremeWeightsAndTargetsGiveTheFarthestExcess) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t Weight;
        int32_t TargetDb;
        int32_t ExcessDb;
        int32_t Volume; // fed to the filter, or forced
        bool Forced;
    };
    const Case cases[] = {
        {kMin, kMin, kMax, 0, true},      // far too loud: cut to nothing at once
        {kMin, -32, kMax, 0, true},
        {kMax, kMax, -255, 65535, false}, // far too quiet: no lower than the start value
        {0, kMax, -255, 65535, false},
    };
    in.Settings.IsVolumeAreaCorrection = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Weight) + " " + std::to_string(c.TargetDb));
        SetAllBands(128);
        bands[0][5] = 20;
        in.Settings.Loudness = {};
        in.Settings.Loudness[5] = c.Weight;
        in.Settings.TargetDb = c.TargetDb;
        VolumeKalman = KalmanFilter();
        VolumeKalman.Reset(40000);
        const auto result = Decide();
        EXPECT_EQ(result.ExcessDb, c.ExcessDb);
        EXPECT_EQ(result.ForcedVolume.has_value(), c.Forced);
        ExpectFilterFed(c.Volume);
    }
    // Weights that cancel the target give a plain excess (−39 dB); the area
    // correction's floor, 60 dB below that target, lies out of any reach, so
    // every sound counts as dense and the rise is taken back entirely.
    in.Settings.IsVolumeAreaCorrection = true;
    in.Settings.VolumeAreaCorrection = 60;
    in.Settings.Loudness.fill(kMax);
    in.Settings.TargetDb = kMin;
    SetAllBands(40);
    VolumeKalman = KalmanFilter();
    VolumeKalman.Reset(40000);
    EXPECT_EQ(Decide().ExcessDb, -39);
    ExpectFilterFed(0);
}

TEST_F(Decision, BreakerLamp) {
    bands[0][3] = 20; // g = 12
    EXPECT_EQ(Decide().BreakerColor, BreakerIdleColor);
    SetAllBands(128);
    bands[0][3] = 40; // g = −8
    EXPECT_EQ(Decide().BreakerColor, BreakerIdleColor);
    SetAllBands(128);
    bands[0][3] = 32; // g = 0 leaves the lamp alone
    EXPECT_FALSE(Decide().BreakerColor);
}

TEST_F(Decision, TooQuietIsLimitedToTheTopThenCorrectedForArea) {
    // Loudest band 40 dB down (g = −8), the louder channel averaging 50 dB down.
    SetAllBands(50);
    bands[0][0] = bands[1][0] = 40;
    bands[0][1] = bands[1][1] = 60;
    in.Settings.IsVolumeAreaCorrection = false;
    Decide();
    ExpectFilterFed(65535);

    VolumeKalman = KalmanFilter();
    VolumeKalman.Reset(40000);
    in.Settings.IsVolumeAreaCorrection = true; // e = −32 − 25 + 50 = −7 dB
    Decide();
    ExpectFilterFed(29273);
}

TEST_F(Decision, AreaCorrectionLeavesSparseSoundAlone) {
    bands[0][0] = bands[1][0] = 40; // others silent: the average is far below the margin
    Decide();
    ExpectFilterFed(65535);
}

TEST_F(Decision, QuietBlocksGetPartOfAnIncrease) {
    in.CurrentVolume = 20000;
    bands[0][4] = 38; // g = −6: 39905 proposed, half of the rise taken
    in.Settings.IsVolumeAreaCorrection = false;
    SetQuietPercent(50);
    VolumeKalman.Reset(40000);
    Decide();
    ExpectFilterFed(20000 + 50 * (39905 - 20000) / 100);
}

TEST_F(Decision, ForcedCorrection) {
    in.Settings.TargetDb = -40;
    in.Settings.AiOn = true;
    state.AiHistogram.Count(30000);
    bands[0][2] = 4; // g = 36 > 35
    const auto forced = Decide();
    EXPECT_EQ(forced.BreakerColor, BreakerFiredColor);
    EXPECT_EQ(forced.ForcedVolume, 633); // 40000 × 10^−1.8
    EXPECT_EQ(forced.ExcessDb, 36);
    EXPECT_EQ(forced.Proposal, 633);
    EXPECT_FALSE(forced.PushedTarget);
    ExpectFilterFed(633);
    EXPECT_EQ(thread.GetTargetCount(), 0);
    EXPECT_EQ(state.AiHistogram.TotalCount(), 1U);

    bands[0][2] = 5; // g = 35: not forced
    const auto notForced = Decide();
    EXPECT_EQ(notForced.BreakerColor, BreakerIdleColor);
    EXPECT_FALSE(notForced.ForcedVolume);
    EXPECT_EQ(thread.GetTargetCount(), 1);
    EXPECT_EQ(notForced.PushedTarget, thread.GetTarget(0));

    in.Settings.ForceVolCtrl = false;
    bands[0][2] = 4;
    EXPECT_FALSE(Decide().ForcedVolume);
}

TEST_F(Decision, LearningTakesTheBalancePoint) {
    in.Settings.AiOn = true;
    for (int i = 0; i < 3; ++i) {
        state.AiHistogram.Count(20000);
    }
    bands[0][0] = 32; // g = 0: proposal 40000
    const auto result = Decide();
    ExpectFilterFed(25087);
    EXPECT_EQ(result.ExcessDb, 0);
    EXPECT_EQ(result.Proposal, 25087); // what the filter gets, after the balance search
    EXPECT_EQ(result.PushedTarget, 40000);
    EXPECT_EQ(state.AiHistogram.Counter(40000), 1);
}

TEST_F(Decision, LearningDecaysAndClearsWhenFarTooLoud) {
    in.Settings.AiOn = true;
    for (int i = 0; i < 64; ++i) {
        state.AiHistogram.Count(20000);
    }
    bands[0][0] = 23; // g = 9: keep 31/32
    Decide();
    EXPECT_EQ(state.AiHistogram.Counter(20000), 62);
    EXPECT_EQ(state.AiHistogram.TotalCount(), 63U);

    in.Settings.TargetDb = -33;
    bands[0][0] = 0; // g = 33: clear, then count this block only
    Decide();
    EXPECT_EQ(state.AiHistogram.TotalCount(), 1U);
    EXPECT_EQ(state.AiHistogram.Counter(895), 1); // 40000 × 10^−1.65
}

TEST_F(Decision, QuietBlockThreshold) {
    struct QuietCase {
        int Percent;
        int32_t SilentBlocksAfter;
    };
    for (const auto& c : {QuietCase{96, 4}, QuietCase{100, 4}, QuietCase{95, 0}}) {
        state.SilentBlocks = 3;
        SetQuietPercent(c.Percent);
        Decide();
        EXPECT_EQ(state.SilentBlocks, c.SilentBlocksAfter) << c.Percent << " % quiet";
    }
}

TEST(QuietMeasure, JudgesTheContentBeforeTheMasterVolume) {
    struct QuietCase {
        int32_t HeardAtVolume; // 65535 also stands for loopback: content as delivered
        int32_t Magnitude;
        int32_t Percent;
    };
    const QuietCase cases[] = {
        {65535, 63, 100}, {65535, 64, 0},  {65535, 32768, 0},
        {32768, 32, 100}, {32768, 33, 0},  // the limit halves with the volume
        {1, 0, 100},      {1, 1, 0},       // at the lowest step only silence is quiet
        {0, 0, 100},      {0, 32767, 100}, // at volume 0 nothing is heard
    };
    for (const auto& c : cases) {
        const std::vector<int32_t> left = {c.Magnitude, -c.Magnitude};
        const int32_t* pair[2] = {left.data(), left.data()};
        EXPECT_EQ(QuietPercent(2, pair, c.HeardAtVolume, 65535), c.Percent)
            << "|s| = " << c.Magnitude << " heard at " << c.HeardAtVolume;
    }
}

TEST_F(Decision, QuietIsJudgedOnTheDeliveredBlock) {
    // Loopback: talk at ±200 turned down to a quarter reaches the analysis at
    // ±50, below the limit, yet it is sound and must not count as silence.
    const std::vector<int32_t> delivered(100, 200);
    const std::vector<int32_t> scaled(100, 50);
    const int32_t* deliveredPair[2] = {delivered.data(), delivered.data()};
    const int32_t* scaledPair[2] = {scaled.data(), scaled.data()};
    in.CurrentVolume = 16384;
    in.Count = 100;
    in.BandLevel = &bands;
    in.Channels = scaledPair;
    in.Delivered = {.Channels = deliveredPair, .AfterVolume = false};
    state.SilentBlocks = 3;
    DecideVolume(in, state, thread, VolumeKalman);
    EXPECT_EQ(state.SilentBlocks, 0);

    // A stereo mixer hears ±50 after the volume: content at half volume is
    // ±100 (sound), at full volume it is ±50 (quiet).
    in.Delivered = {.Channels = scaledPair, .AfterVolume = true};
    for (const auto& [volume, silentBlocksAfter] : {std::pair{32768, 0}, std::pair{65535, 4}}) {
        state.SilentBlocks = 3;
        in.CurrentVolume = volume;
        DecideVolume(in, state, thread, VolumeKalman);
        EXPECT_EQ(state.SilentBlocks, silentBlocksAfter) << "volume " << volume;
    }
}

// Runs quiet blocks and reports the first one that paused the thread and the
// first one that cleared the learning data (0: never).
struct SilenceOutcome {
    int PausedAt = 0;
    int ClearedAt = 0;
};

TEST_F(Decision, SilencePausesThenForgets) {
    struct SilenceCase {
        int32_t SilentAvgVolTime;
        SilenceOutcome Expected;
    };
    const SilenceCase cases[] = {
        {2, {9, 13}},              // 4S + 5
        {9, {9, 41}}, {1, {0, 9}}, // cleared before it would pause
        {0, {9, 0}},  {-1, {9, 0}},
    };
    SetQuietPercent(100);
    for (const auto& c : cases) {
        state = DecisionState();
        state.AiHistogram.Reset(0, 65535);
        state.AiHistogram.Count(30000);
        thread.SetActive(true);
        in.Settings.SilentAvgVolTime = c.SilentAvgVolTime;
        SilenceOutcome seen;
        for (int block = 1; block <= 100; ++block) {
            Decide();
            if (seen.PausedAt == 0 && !thread.IsActive()) {
                seen.PausedAt = block;
            }
            if (seen.ClearedAt == 0 && state.AiHistogram.TotalCount() == 0) {
                seen.ClearedAt = block;
            }
        }
        EXPECT_EQ(seen.PausedAt, c.Expected.PausedAt) << "S = " << c.SilentAvgVolTime;
        EXPECT_EQ(seen.ClearedAt, c.Expected.ClearedAt) << "S = " << c.SilentAvgVolTime;
    }
}

TEST_F(Decision, SoundAfterAPauseStartsTheThreadFromNoTargets) {
    bands[0][0] = 32;
    for (int i = 0; i < 5; ++i) {
        Decide();
    }
    SetQuietPercent(100);
    in.Settings.SilentAvgVolTime = 0;
    for (int i = 0; i < 9; ++i) {
        Decide();
    }
    EXPECT_FALSE(thread.IsActive());
    EXPECT_EQ(thread.GetTargetCount(), 0);
    SetQuietPercent(0);
    Decide();
    EXPECT_TRUE(thread.IsActive());
    EXPECT_EQ(thread.GetTargetCount(), 1);
    EXPECT_EQ(state.SilentBlocks, 0);
}

TEST_F(Decision, StopsEarly) {
    bands[0][0] = 20;
    // VOL-CTRL off: the thread idles and gets no target.
    in.Settings.VolumeControlOn = false;
    const auto off = Decide();
    EXPECT_FALSE(off.ExcessDb || off.Proposal || off.PushedTarget);
    EXPECT_FALSE(thread.IsActive());
    EXPECT_EQ(thread.GetTargetCount(), 0);
    EXPECT_DOUBLE_EQ(VolumeKalman.Estimate(), 40000);

    // Thread not ready: nothing is decided, the silence count stays.
    in.Settings.VolumeControlOn = true;
    thread.SetReady(false);
    SetQuietPercent(100);
    state.SilentBlocks = 5;
    in.Settings.UpSpeedValue = 100;
    Decide();
    EXPECT_EQ(state.SilentBlocks, 5);
    EXPECT_EQ(thread.GetUpParam(), 193); // still from the block before

    // An empty block only records the previous volume.
    thread.SetReady(true);
    in.CurrentVolume = 12345;
    left.clear();
    right.clear();
    Decide();
    EXPECT_EQ(state.PreviousVolume, 12345);
    EXPECT_EQ(state.SilentBlocks, 5);
}

TEST_F(Decision, HandsTheSpeedsToTheThread) {
    in.Settings.UpSpeedValue = 320;
    in.Settings.DownSpeedValue = 40;
    Decide();
    EXPECT_EQ(thread.GetUpParam(), 193);
    EXPECT_EQ(thread.GetDownParam(), 25);
}

} // namespace
} // namespace levora

/*
 * Checks the learning histogram. BalancePoint is checked on fixed examples, and decay and clear
 * against hand-worked counts. Values outside the range are counted at the nearest end. Two
 * randomized tests compare it against a plain per-counter array model, whose balance walk comes
 * from NaiveBalanceSearch. They check that the bisection midpoints and the result match exactly,
 * and that the model stays exact through counts, decays and clears.
 */
#include "core/volume/LearningHistogram.h"

#include "NaiveBalanceSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace levora {
namespace {

using testing::NaiveBalanceSearch;

// One example: the counts to add, the expected balance point, and how many bisection midpoints the
// search records.
struct BalanceCase {
    std::vector<std::pair<int32_t, int32_t>> Counts; // value, count
    int32_t Result;
    std::size_t Steps;
};

TEST(LearningHistogram, BalanceSearchExamples) {
    // The plain walk stops once |hi − lo|·100/(lo + hi) falls below 3, so a histogram with mean
    // 25000 ends at 25087 rather than on the mean.
    const BalanceCase cases[] = {
        {{{20000, 3}, {40000, 1}}, 25087, 7}, // mean 25000
        {{{32768, 1}}, 33279, 7},
        {{{1, 1}}, 1, 15},         // S vanishes at m = 1
        {{{2, 1}, {3, 1}}, 2, 17}, // the interval 2..3 cannot shrink further
        // S vanishes exactly at the mean 20479; summed literally in doubles it
        // does not, and that walk ends at 20991 instead.
        {{{4997, 2}, {28220, 4}}, 20479, 4},
    };
    for (const auto& c : cases) {
        LearningHistogram h;
        h.Reset(0, 65535);
        for (const auto& [value, count] : c.Counts) {
            for (int32_t i = 0; i < count; ++i) {
                h.Count(value);
            }
        }
        std::vector<int32_t> trace;
        // BalancePoint appends each bisection midpoint to the trace, so the trace length counts
        // the steps.
        EXPECT_EQ(h.BalancePoint(&trace), c.Result);
        EXPECT_EQ(trace.size(), c.Steps) << c.Result;
    }
}

TEST(LearningHistogram, DecayAndClear) {
    LearningHistogram h;
    h.Reset(0, 65535);
    for (int i = 0; i < 64; ++i) {
        h.Count(30000);
    }
    h.Count(500);
    // 64·31/32 = 62, while the single count at 500 truncates to 31/32 = 0 and its counter empties.
    h.Decay(9); // keeps 31/32, truncating
    EXPECT_EQ(h.Counter(30000), 62);
    EXPECT_EQ(h.Counter(500), 0);
    // 62·8/32 = 15.5, truncated to 15, which is also the whole total.
    h.Decay(32); // keeps a quarter
    EXPECT_EQ(h.Counter(30000), 15);
    EXPECT_EQ(h.TotalCount(), 15U);
    EXPECT_EQ(h.NonZeroCounters(), 1U);
    h.Clear();
    EXPECT_EQ(h.Counter(30000), 0);
    EXPECT_EQ(h.TotalCount(), 0U);
}

TEST(LearningHistogram, OutOfRangeProposalsCountAtTheNearestEnd) {
    LearningHistogram h;
    // The counters cover only 100..200 here, so both proposals lie outside.
    h.Reset(100, 200);
    h.Count(7);
    h.Count(9999);
    EXPECT_EQ(h.Counter(100), 1);
    EXPECT_EQ(h.Counter(200), 1);
}

// A plain array model of the histogram, checked against the fast one.
struct ModelHistogram {
    // Inclusive bounds; Counters holds one slot per value from Min to Max.
    int32_t Min;
    int32_t Max;
    std::vector<int32_t> Counters;

    ModelHistogram(int32_t min, int32_t max)
        : Min(min), Max(max), Counters(static_cast<std::size_t>(max - min + 1), 0) {}
    // There is no range check, so callers must pass values already inside Min..Max, which is why
    // the random tests clamp them.
    void Count(int32_t v) { ++Counters[static_cast<std::size_t>(v - Min)]; }
    void Decay(int32_t g) {
        for (auto& c : Counters) {
            // The factor is (40 − g)/32, so g = 9 keeps 31/32 and g = 32 keeps 8/32, each
            // truncated per counter.
            c = c * (40 - g) / 32;
        }
    }
    void Clear() { std::fill(Counters.begin(), Counters.end(), 0); }
};

// ASSERT stops the test at the first round whose trace or result differs from the per-counter
// walk.
void ExpectStepsOfTheExactWalk(const LearningHistogram& fast, const ModelHistogram& model, int round) {
    const auto naive = NaiveBalanceSearch(model.Counters, model.Min, model.Max);
    std::vector<int32_t> trace;
    const int32_t result = fast.BalancePoint(&trace);
    ASSERT_EQ(trace, naive.Trace) << "round " << round;
    ASSERT_EQ(result, naive.Result) << "round " << round;
}

// The fast search keeps sums instead of visiting counters; it must take the
// same steps as the exact per-counter walk.
TEST(LearningHistogram, BalanceSearchTakesTheStepsOfTheExactPerCounterWalk) {
    // A fixed seed makes any failing round reproducible.
    std::mt19937 random(20240611);
    // A range that starts above zero tests that values are offset by the minimum.
    const std::pair<int32_t, int32_t> ranges[] = {{0, 65535}, {0, 4095}, {1200, 30000}};
    for (const auto& [min, max] : ranges) {
        for (int round = 0; round < 60; ++round) {
            LearningHistogram fast;
            fast.Reset(min, max);
            ModelHistogram model(min, max);
            // Sparse rounds gather a few values, dense ones spread thousands.
            const bool dense = round % 3 == 0;
            // Dense rounds spread 3000 values uniformly. Sparse rounds draw 1 to 40 values around
            // one centre, with a spread of a twentieth of the range.
            const int values = dense ? 3000 : 1 + static_cast<int>(random() % 40);
            std::uniform_int_distribution<int32_t> anyValue(min, max);
            std::normal_distribution<double> nearCentre(anyValue(random), (max - min) / 20.0);
            for (int i = 0; i < values; ++i) {
                int32_t v = dense ? anyValue(random)
                                  : std::clamp(static_cast<int32_t>(nearCentre(random)), min, max);
                // Each value is counted 1 to 50 times, so counters reach varied sizes.
                const int repeats = 1 + static_cast<int>(random() % 50);
                for (int r = 0; r < repeats; ++r) {
                    fast.Count(v);
                    model.Count(v);
                }
            }
            ExpectStepsOfTheExactWalk(fast, model, round);
        }
    }
}

TEST(LearningHistogram, StaysExactThroughCountsDecaysAndClears) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> anyValue(0, 65535);
    std::uniform_int_distribution<int32_t> excess(9, 32);
    LearningHistogram fast;
    fast.Reset(0, 65535);
    ModelHistogram model(0, 65535);
    int32_t centre = 30000;
    for (int block = 0; block < 4000; ++block) {
        // Each block clears with 2% chance and decays with 8%, by a g from 9 to 32. With another
        // 2% it jumps the centre, then counts one value.
        const auto action = random() % 100;
        if (action < 2) {
            fast.Clear();
            model.Clear();
        } else if (action < 10) {
            const int32_t g = excess(random);
            fast.Decay(g);
            model.Decay(g);
        } else if (action < 12) {
            centre = anyValue(random);
        }
        const int32_t v =
            std::clamp(centre + static_cast<int32_t>(random() % 2001) - 1000, 0, 65535);
        fast.Count(v);
        model.Count(v);
        // Every 20th block compares the full walk and probes a few counters, including both ends
        // of the range.
        if (block % 20 == 0) {
            ExpectStepsOfTheExactWalk(fast, model, block);
            for (int32_t probe : {v, centre, 0, 65535}) {
                ASSERT_EQ(fast.Counter(probe), model.Counters[static_cast<std::size_t>(probe)]);
            }
        }
    }
}

} // namespace
} // namespace levora

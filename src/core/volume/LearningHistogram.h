#pragma once

#include <cstdint>
#include <vector>

namespace levora {

// The learning histogram: one counter per device volume value. Besides the
// counters it keeps the total count and the count-weighted sum of the values,
// so the balance search costs a few operations per bisection step, and the
// list of non-zero counters, so decay and clearing touch only those.
class LearningHistogram {
public:
    // Sizes the histogram for volumeMin..volumeMax (volumeMin >= 0) and zeroes it.
    void Reset(std::int32_t volumeMin, std::int32_t volumeMax);
    // Drops every counter (length 0), as while capture is stopped.
    void Empty();
    bool IsEmpty() const { return counters_.empty(); }

    // Sets every counter to 0.
    void Clear();
    // Counts one proposal; values outside the range count at the nearest end.
    void Count(std::int32_t value);
    // Every counter c becomes c × (40 − excessDb) ÷ 32 (excessDb 9..32).
    void Decay(std::int32_t excessDb);

    // The balance point: bisection over the range towards the count-weighted
    // mean. When `trace` is given, it receives the midpoint of every step.
    std::int32_t BalancePoint(std::vector<std::int32_t>* trace = nullptr) const;

    std::int32_t VolumeMin() const { return volumeMin_; }
    std::int32_t VolumeMax() const { return volumeMax_; }
    std::int32_t Counter(std::int32_t value) const;
    std::uint64_t TotalCount() const { return totalCount_; }
    std::size_t NonZeroCounters() const { return nonZero_.size(); }

private:
    void Forget(std::size_t index);

    std::int32_t volumeMin_ = 0;
    std::int32_t volumeMax_ = -1;
    std::vector<std::int32_t> counters_;
    // Position of each counter in nonZero_, or NotListed.
    std::vector<std::uint32_t> position_;
    std::vector<std::uint32_t> nonZero_;
    std::uint64_t totalCount_ = 0;
    std::uint64_t weightedSum_ = 0;
};

} // namespace levora

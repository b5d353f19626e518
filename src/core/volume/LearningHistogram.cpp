/*
 * Keeps one counter per device volume plus running totals, so counting, decay and the balance
 * search never scan the whole range. nonZero_ lists the indices of non-zero counters and position_
 * maps each index back to its slot there, so a counter can be dropped in constant time. Count does
 * nothing until Reset has sized the histogram; Empty returns it to that unsized state.
 */
#include "core/volume/LearningHistogram.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace levora {

namespace {
constexpr std::uint32_t NotListed = std::numeric_limits<std::uint32_t>::max();
}

void LearningHistogram::Reset(std::int32_t volumeMin, std::int32_t volumeMax) {
    // A negative minimum is raised to 0 and an inverted range collapses to one value, so there is
    // at least one counter; e.g. Reset(-5, 10) gives 0..10, which is 11 counters.
    volumeMin_ = std::max(volumeMin, 0);
    volumeMax_ = std::max(volumeMin_, volumeMax);
    const auto size = static_cast<std::size_t>(volumeMax_ - volumeMin_) + 1;
    counters_.assign(size, 0);
    position_.assign(size, NotListed);
    nonZero_.clear();
    totalCount_ = 0;
    weightedSum_ = 0;
}

void LearningHistogram::Empty() {
    counters_.clear();
    position_.clear();
    nonZero_.clear();
    totalCount_ = 0;
    weightedSum_ = 0;
}

void LearningHistogram::Clear() {
    for (const std::uint32_t index : nonZero_) {
        counters_[index] = 0;
        position_[index] = NotListed;
    }
    nonZero_.clear();
    totalCount_ = 0;
    weightedSum_ = 0;
}

std::int32_t LearningHistogram::Counter(std::int32_t value) const {
    if (counters_.empty() || value < volumeMin_ || value > volumeMax_) {
        return 0;
    }
    return counters_[static_cast<std::size_t>(value - volumeMin_)];
}

void LearningHistogram::Count(std::int32_t value) {
    if (counters_.empty()) {
        return;
    }
    const std::int32_t clamped = std::clamp(value, volumeMin_, volumeMax_);
    const auto index = static_cast<std::size_t>(clamped - volumeMin_);
    std::int32_t& counter = counters_[index];
    // A counter at the int32 maximum stops counting, and the totals skip that proposal too, so
    // they stay equal to the counters' sums.
    if (counter == std::numeric_limits<std::int32_t>::max()) {
        return;
    }
    if (counter == 0) {
        position_[index] = static_cast<std::uint32_t>(nonZero_.size());
        nonZero_.push_back(static_cast<std::uint32_t>(index));
    }
    ++counter;
    ++totalCount_;
    weightedSum_ += static_cast<std::uint64_t>(clamped);
}

void LearningHistogram::Forget(std::size_t index) {
    // Swap-remove from the non-zero list.
    const std::uint32_t at = position_[index];
    const std::uint32_t last = nonZero_.back();
    nonZero_[at] = last;
    position_[last] = at;
    nonZero_.pop_back();
    position_[index] = NotListed;
}

void LearningHistogram::Decay(std::int32_t excessDb) {
    const std::int64_t keep = 40 - excessDb;
    std::size_t i = 0;
    while (i < nonZero_.size()) {
        const std::uint32_t index = nonZero_[i];
        std::int32_t& counter = counters_[index];
        // keep/32 scales each counter; e.g. a counter of 10 at excessDb 20 becomes 10 × 20 / 32 =
        // 6, so 4 counts and 4 × value leave the totals.
        const auto decayed = static_cast<std::int32_t>(counter * keep / 32);
        const auto value = static_cast<std::uint64_t>(volumeMin_) + index;
        const auto lost = static_cast<std::uint64_t>(counter - decayed);
        totalCount_ -= lost;
        weightedSum_ -= lost * value;
        counter = decayed;
        if (decayed == 0) {
            Forget(index); // moves another entry to i
        } else {
            ++i;
        }
    }
}

std::int32_t LearningHistogram::BalancePoint(std::vector<std::int32_t>* trace) const {
    std::int32_t lo = volumeMin_;
    std::int32_t hi = volumeMax_;
    std::int32_t t = lo + hi;
    for (;;) {
        // m moves toward the weighted mean Σu·c / Σc: the interval moves up when the weighted sum
        // exceeds m × total and down when it is below. With no counts the sign is 0, so the first
        // midpoint is returned.
        const std::int32_t m = t / 2;
        if (trace != nullptr) {
            trace->push_back(m);
        }
        // S = Σ (u·c/m − c) = (Σ u·c − m·Σ c) / m; only its sign matters, and
        // the integer form decides it exactly.
        int sign = 0;
        if (m > 0) {
            const std::uint64_t balance = static_cast<std::uint64_t>(m) * totalCount_;
            sign = weightedSum_ > balance ? 1 : (weightedSum_ < balance ? -1 : 0);
        }
        // The search stops once the interval is under 3 % of lo + hi; e.g. lo 30000 and hi 30800
        // give 800 × 100 / 60800 = 1, so m is returned.
        if (lo + hi == 0 || std::abs(hi - lo) * 100 / (lo + hi) < 3) {
            return m;
        }
        if (sign > 0) {
            if (m == lo) {
                // lo and hi are neighbours: the interval cannot shrink any further.
                return m;
            }
            lo = m;
            t = m + hi;
        } else if (sign < 0) {
            hi = m;
            t = lo + m;
        } else {
            return m;
        }
    }
}

} // namespace levora

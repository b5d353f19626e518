#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace levora::testing {

// The balance search as a plain walk: every bisection step visits every
// non-zero counter. The sign of S = Σ (u·c/m − c) is decided exactly, from
// m·S = Σ c·(u − m) in 64-bit integers; the sum taken literally in double
// precision rounds to the wrong sign on a few histograms (see the examples).
struct NaiveSearch {
    std::int32_t Result = 0;
    std::vector<std::int32_t> Trace;
};

inline NaiveSearch NaiveBalanceSearch(const std::vector<std::int32_t>& counters,
                                      std::int32_t volumeMin, std::int32_t volumeMax) {
    NaiveSearch out;
    std::int32_t lo = volumeMin;
    std::int32_t hi = volumeMax;
    std::int32_t t = lo + hi;
    for (;;) {
        const std::int32_t m = t / 2;
        out.Trace.push_back(m);
        std::int64_t S = 0; // m·S
        if (t >= 2) {
            for (std::size_t i = 0; i < counters.size(); ++i) {
                const std::int32_t c = counters[i];
                if (c != 0) {
                    const std::int64_t u = volumeMin + static_cast<std::int64_t>(i);
                    S += c * (u - m);
                }
            }
        }
        if (std::abs(hi - lo) * 100 / (lo + hi) < 3) {
            out.Result = m;
            return out;
        }
        if (S > 0) {
            if (m == lo) { // neighbours: the plain loop would repeat this step forever
                out.Result = m;
                return out;
            }
            lo = m;
            t = m + hi;
        } else if (S < 0) {
            hi = m;
            t = lo + m;
        } else {
            out.Result = m;
            return out;
        }
    }
}

} // namespace levora::testing

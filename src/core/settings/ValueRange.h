#pragma once

#include <cstdint>

namespace levora {

// Where a stored integer must lie for Levora to use it, and what takes the place
// of one that does not: the nearest end of the range, or the value's default
// where no nearby value means the same (a slot that does not exist, a window
// type without a window).
struct ValueRange {
    enum class Outside { NearestEnd, Default };

    std::int32_t Min = 0;
    std::int32_t Max = 0;
    Outside Replace = Outside::NearestEnd;
    // Values inside Min..Max that are not usable either; none when null.
    bool (*Usable)(std::int32_t) = nullptr;

    constexpr std::int32_t Bring(std::int32_t value, std::int32_t defaultValue) const {
        if (value >= Min && value <= Max) {
            return Usable == nullptr || Usable(value) ? value : defaultValue;
        }
        if (Replace == Outside::Default) {
            return defaultValue;
        }
        return value < Min ? Min : Max;
    }
};

} // namespace levora

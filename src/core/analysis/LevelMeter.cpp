/*
 * Level-bar reading: the smallest of the first 19 band levels, at most 72.
 */
#include "analysis/LevelMeter.h"

#include <algorithm>

namespace levora {

int32_t MeterLevel(const int32_t (&bands)[20]) {
    const int32_t loudest = *std::min_element(bands, bands + 19);
    return std::min({loudest, 999, 72});
}

} // namespace levora

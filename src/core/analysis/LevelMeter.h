#pragma once

#include <cstdint>

namespace levora {

// Level of one channel for the level bar: dB below full scale of the loudest
// of the 19 lower bands (the top band is left out), capped at 72.
int32_t MeterLevel(const int32_t (&bands)[20]);

} // namespace levora

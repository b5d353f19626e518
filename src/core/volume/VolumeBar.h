#pragma once

#include <cstdint>
#include <string>

namespace levora {

// The volume the program applies is never the lowest device value (that would
// read as "off"), nor above the top of the range.
int32_t ClampApplyVolume(int32_t volume, int32_t volumeMin, int32_t volumeMax);

// The VOLUME bar: volume / 4096 + 1 bar characters, 1..16 over 0..65535.
std::string VolumeBarText(int32_t volume);

} // namespace levora

#pragma once

#include <QImage>
#include <array>
#include <cstdint>

namespace levora {

// The two-channel level bar, left row (y 0..4) above right row (y 6..10), in
// segments of 5 pixels: aqua up to the target, then up to three yellow
// segments, then red. `meterLevels` are dB below full scale, 0..72 (72 and
// quieter draw nothing). Draws over what the bitmap already holds (the box's
// background).
void DrawLevelMeter(QImage& bitmap, const std::array<int32_t, 2>& meterLevels, int32_t targetDb);

} // namespace levora

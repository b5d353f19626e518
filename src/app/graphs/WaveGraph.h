#pragma once

#include "core/audio/StereoSampleBlock.h"

#include <QImage>
#include <cstdint>

namespace levora {

struct WaveView {
    int32_t Count = 0;              // frames in the block
    ChannelPair Channels = nullptr; // {left, right}
    int32_t WaveViewType = 0;       // 0 as captured, otherwise scaled by the master volume
    int32_t CurrentVolume = 0;
    int32_t VolumeMax = 0;
};

// The waveform of both channels, one sample per column, positive samples below
// the middle, over the navy box with its teal frame. An empty block leaves the
// box without a wave.
void DrawWave(QImage& bitmap, const WaveView& view);

} // namespace levora

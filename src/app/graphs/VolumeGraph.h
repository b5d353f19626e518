#pragma once

#include "core/volume/VolumeHistory.h"

#include <QImage>
#include <cstdint>

namespace levora {

struct VolumeGraphView {
    const VolumeHistoryState* History = nullptr;
    int32_t VolumeMax = 0;
    int32_t BlockPeriodMs = 0; // the grid has a line every two seconds
    bool Logarithmic = false;  // add the volume in dB as a second line
};

// The master-volume history, newest at the right, over a time grid that moves
// one pixel left with every recorded block, with a marker at the current
// volume. Returns false when the history holds fewer than two values: then
// only the background and the grid are drawn and the box keeps its old picture.
bool DrawVolumeGraph(QImage& bitmap, const VolumeGraphView& view);

} // namespace levora

#pragma once

#include <cstdint>
#include <vector>

namespace levora {

// Newest-first record of the master volume, one entry per drawn block; it
// feeds the volume graph. `Pushes` scrolls the graph's grid.
struct VolumeHistoryState {
    std::vector<int32_t> Entries; // as long as the graph is wide; -1 = no value yet
    int32_t Count = 0;            // valid entries at the front
    int32_t Pushes = 0;           // insertions since the last capture start

    // Sizes the record to `width` entries of -1 and forgets the counts.
    void Reset(int32_t width);
    // Empties the record (capture stopped or window closing).
    void Clear();
    // Puts `volume` in front; once full, the oldest entry falls off.
    void Push(int32_t volume);
};

} // namespace levora

/*
 * Keeps a fixed-width, newest-first volume record. Push does nothing after Clear until Reset sizes
 * the record again.
 */
#include "core/volume/VolumeHistory.h"

#include <algorithm>

namespace levora {

void VolumeHistoryState::Reset(int32_t width) {
    Entries.assign(static_cast<size_t>(std::max(width, 0)), -1);
    Count = 0;
    Pushes = 0;
}

void VolumeHistoryState::Clear() {
    Entries.clear();
    Count = 0;
}

void VolumeHistoryState::Push(int32_t volume) {
    const auto width = static_cast<int32_t>(Entries.size());
    if (width == 0) {
        return;
    }
    // When the record is full, only width-1 entries shift and the last one is overwritten. For
    // example, width 4 and Count 4 move entries 0..2 to 1..3.
    const int32_t kept = Count < width ? Count : width - 1;
    std::move_backward(Entries.begin(), Entries.begin() + kept, Entries.begin() + kept + 1);
    Entries[0] = volume;
    if (Count < width) {
        ++Count;
    }
    ++Pushes;
}

} // namespace levora

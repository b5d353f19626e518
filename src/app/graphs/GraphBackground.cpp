/*
 * Copies a prepared background into a bitmap: one memcpy of the whole pixel buffer, row padding
 * included, when size, format and row length match, and a deep copy otherwise.
 */
#include "app/graphs/GraphBackground.h"

#include <cstring>

namespace levora {

void PaintBackground(QImage& bitmap, const QImage& background) {
    if (bitmap.size() != background.size() || bitmap.format() != background.format() ||
        bitmap.bytesPerLine() != background.bytesPerLine()) {
        bitmap = background.copy();
        return;
    }
    std::memcpy(bitmap.bits(), background.constBits(),
                static_cast<size_t>(background.sizeInBytes()));
}

} // namespace levora

#pragma once

#include <QImage>

namespace levora {

// Puts a box's background, painted once, under the next picture: copies its
// pixels into `bitmap`. Of equal size and format (as the window keeps them) no
// memory is allocated; otherwise `bitmap` becomes a copy of the background.
void PaintBackground(QImage& bitmap, const QImage& background);

} // namespace levora

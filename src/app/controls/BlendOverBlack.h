#pragma once

#include <QImage>

namespace levora {

// `target` := `source` laid with constant `alpha` (0..255) over black, each
// channel c becoming c × alpha ÷ 255, rounded. Both images have one size.
void BlendOverBlack(const QImage& source, int alpha, QImage& target);

} // namespace levora

/*
 * Checks whether a widget's window is translucent, and clears pixels that equal the colour key to
 * fully transparent.
 */
#include "app/controls/ColorKey.h"

#include <QWidget>

namespace levora {

bool UsesColorKey(const QWidget& widget) {
    return widget.window()->testAttribute(Qt::WA_TranslucentBackground);
}

void PunchColorKey(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The whole 32-bit value must match, alpha included.
            if (line[x] == kColorKey) {
                line[x] = 0;
            }
        }
    }
}

} // namespace levora

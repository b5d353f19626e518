/*
 * Darkens an image by a constant alpha laid over black, one colour channel at a time.
 */
#include "app/controls/BlendOverBlack.h"

namespace levora {

namespace {
int Scale(int channel, int alpha) {
    // Adding 127 rounds to the nearest value. For example, channel 200 at alpha 128 gives (25600 +
    // 127) / 255 = 100.
    return (channel * alpha + 127) / 255;
}
} // namespace

void BlendOverBlack(const QImage& source, int alpha, QImage& target) {
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            // qRgb writes opaque pixels, so any alpha in the source is dropped. The target is
            // written at the source's size.
            out[x] = qRgb(Scale(qRed(in[x]), alpha), Scale(qGreen(in[x]), alpha),
                          Scale(qBlue(in[x]), alpha));
        }
    }
}

} // namespace levora

#include "app/graphs/WaveGraph.h"

#include "app/graphs/GraphColors.h"
#include "app/graphs/PixelCanvas.h"

namespace levora {

namespace {
void DrawChannel(PixelCanvas& canvas, const int32_t* samples, const WaveView& view, QRgb color) {
    const int width = canvas.Width();
    const int height = canvas.Height();
    const int32_t scale = 32768 / height;
    // Columns 1 .. width - 1, one sample each.
    canvas.Polyline(
        width - 1,
        [&](int i) {
            const int x = i + 1;
            int32_t sample = samples[x * view.Count / width];
            if (view.WaveViewType != 0) {
                sample = sample * view.CurrentVolume / view.VolumeMax;
            }
            return QPoint(x, height / 2 + sample / scale);
        },
        color);
}
} // namespace

void DrawWave(QImage& bitmap, const WaveView& view) {
    PixelCanvas canvas(bitmap);
    canvas.Rectangle(0, 0, canvas.Width(), canvas.Height(), GraphColor::Teal, GraphColor::Navy);
    // A block without samples has nothing to show; reading its first sample
    // would read past it.
    if (view.Count < 1 || canvas.Width() <= 1) {
        return;
    }
    DrawChannel(canvas, view.Channels[0], view, GraphColor::LightCyan);
    DrawChannel(canvas, view.Channels[1], view, GraphColor::Aqua);
}

} // namespace levora

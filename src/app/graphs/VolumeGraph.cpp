/*
 * Renders the master-volume history into a 32-bit QImage through PixelCanvas. DrawVolumeGraph
 * draws the framed navy box first, then a teal time grid whose phase follows the history's push
 * count. If the history holds at least two values, it then adds a linear volume line, an optional
 * logarithmic line and a triangle marker at the newest volume. The grid and the lines read the
 * same VolumeHistoryState, where entry 0 is the newest.
 */
#include "app/graphs/VolumeGraph.h"

#include "app/graphs/GraphColors.h"
#include "app/graphs/PixelCanvas.h"

#include <algorithm>
#include <cmath>

namespace levora {

namespace {
// ln(123.5): a volume about 42 dB below full reaches the bottom edge.
constexpr double kLogarithmicRange = 4.816479930623699;

void DrawGrid(PixelCanvas& canvas, const VolumeGraphView& view) {
    // Columns per two seconds, with one column per block. For example, BlockPeriodMs 100 gives a
    // line every 20 pixels.
    const int32_t spacing = 2000 / view.BlockPeriodMs;
    // Shifting by the push count moves every grid line one pixel left per recorded block. With
    // Pushes 25 and spacing 20, the phase is 5 and the first line sits at x = 20 - 5 - 1 = 14.
    const int32_t phase = view.History->Pushes % spacing;
    for (int32_t k = 1;; ++k) {
        const int x = k * spacing - phase - 1;
        canvas.MoveTo(x, 1);
        canvas.LineTo(x, canvas.Height() - 1, GraphColor::Teal);
        // The line that reaches or passes the right edge is still drawn, and the canvas clips it.
        if (k * spacing >= canvas.Width()) {
            break;
        }
    }
}

// One point per recorded block, the newest at x = width - 2.
template <typename HeightOf>
void DrawLine(PixelCanvas& canvas, const VolumeHistoryState& history, QRgb color, HeightOf yOf) {
    canvas.Polyline(
        history.Count - 1,
        [&](int i) {
            // Entry i lands i pixels left of width - 2, so entry 0, the newest, is the rightmost
            // point.
            return QPoint(canvas.Width() - 2 - i, yOf(history.Entries[static_cast<size_t>(i)]));
        },
        color);
}
} // namespace

bool DrawVolumeGraph(QImage& bitmap, const VolumeGraphView& view) {
    PixelCanvas canvas(bitmap);
    const int width = canvas.Width();
    const int height = canvas.Height();
    canvas.Rectangle(0, 0, width, height, GraphColor::Teal, GraphColor::Navy);
    DrawGrid(canvas, view);
    const VolumeHistoryState& history = *view.History;
    if (history.Count < 2) {
        return false;
    }
    DrawLine(canvas, history, GraphColor::Teal, [&](int32_t volume) {
        // Volume 0 maps to the bottom row (height - 1), and VolumeMax maps to -1, which is clamped
        // to the top row.
        return std::max(0, height - 1 - volume * height / view.VolumeMax);
    });
    if (view.Logarithmic) {
        DrawLine(canvas, history, GraphColor::LightGreen, [&](int32_t volume) {
            // Zero volume is raised to 1 so the logarithm stays finite; a volume equal to
            // VolumeMax gives 0, the top row.
            const double down = std::log(static_cast<double>(view.VolumeMax) / std::max(volume, 1));
            return std::max(0, static_cast<int>(down * height / kLogarithmicRange));
        });
    }
    // The marker's tip height comes from the newest entry, using the same scale as the linear
    // line.
    const int marker = height - history.Entries[0] * height / view.VolumeMax;
    canvas.FillTriangle({QPoint(width - 3, marker - 1), QPoint(width - 1, marker - 3),
                         QPoint(width - 1, marker + 1)},
                        GraphColor::Teal);
    return true;
}

} // namespace levora

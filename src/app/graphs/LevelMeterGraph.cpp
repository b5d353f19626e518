/*
 * Draws the two-row level meter through PixelCanvas. The target becomes a count of 5-pixel
 * segments rounded up, and each channel's level becomes a count rounded down. The part past the
 * target is split into at most three yellow segments, with red beyond.
 */
#include "app/graphs/LevelMeterGraph.h"

#include "app/graphs/GraphColors.h"
#include "app/graphs/PixelCanvas.h"

#include <algorithm>

namespace levora {

namespace {
constexpr int32_t kDisplayRangeDb = 72;
constexpr int kSegment = 5;
constexpr int32_t kWarnSegments = 3;

struct Row {
    int Top;
    int Bottom; // one past the last row
};
constexpr std::array<Row, 2> kRows{{{0, 5}, {6, 11}}};

// The smallest multiple of the segment width at or above `x`.
int32_t SegmentCeil(int32_t x) {
    const int32_t below = x / kSegment * kSegment;
    return below < x ? below + kSegment : below;
}
} // namespace

void DrawLevelMeter(QImage& bitmap, const std::array<int32_t, 2>& meterLevels, int32_t targetDb) {
    PixelCanvas canvas(bitmap);
    const int32_t width = canvas.Width();
    const int32_t targetSegments =
        SegmentCeil((targetDb + kDisplayRangeDb) * width / kDisplayRangeDb) / kSegment;
    for (size_t c = 0; c < 2; ++c) {
        // Example: with a width of 200 and a target of -18, 54*200/72 = 150 gives 30 segments; a
        // level 10 dB down gives 172/5 = 34 segments, split into 30 aqua, 3 yellow and 1 red.
        const int32_t segments =
            (kDisplayRangeDb - meterLevels[c]) * width / kDisplayRangeDb / kSegment;
        // Both rows split alike, also when the target sits at the very left.
        const int32_t normal = std::min(segments, targetSegments);
        const int32_t rest = segments - normal;
        const int32_t warn = std::clamp(rest, 0, kWarnSegments);
        const int32_t over = std::max(rest - kWarnSegments, 0);

        const Row row = kRows[c];
        const int32_t warnStart = kSegment * normal;
        const int32_t overStart = warnStart + kSegment * warn;
        canvas.FillRect(0, row.Top, warnStart, row.Bottom, GraphColor::Aqua);
        canvas.FillRect(warnStart, row.Top, overStart, row.Bottom, GraphColor::MeterYellow);
        canvas.FillRect(overStart, row.Top, overStart + kSegment * over, row.Bottom,
                        GraphColor::Red);
        // A grey line marks each segment's left edge; a negative count draws neither fills nor
        // lines.
        for (int32_t i = 0; i < segments; ++i) {
            canvas.MoveTo(i * kSegment, row.Top);
            canvas.LineTo(i * kSegment, row.Bottom, GraphColor::Grey);
        }
    }
}

} // namespace levora

/*
 * Draws the spectrum as one column per band into a 32-bit bitmap through PixelCanvas. For each
 * band, the two channel levels become bar heights in whole tens of percent, and the peak table is
 * updated. The band's target, taken from its loudness weight and the overall target, sets where
 * yellow and red begin. Each bar is then filled, recoloured above those marks, crossed by segment
 * lines and topped by its peak mark. view.BandLevel and view.Loudness are dereferenced without a
 * check.
 */
#include "app/graphs/BandColumnsGraph.h"

#include "app/graphs/GraphColors.h"
#include "app/graphs/PixelCanvas.h"

#include <algorithm>

namespace levora {

namespace {
// Levels this far below full scale and further draw nothing.
constexpr int32_t kDisplayRangeDb = 72;
constexpr int32_t kPeakFallPercent = 4;

// Bar height in percent, whole tens: 2 dB down and louder count as full.
int32_t BarPercent(int32_t level) {
    // Example: 36 dB down gives 100 - 50 = 50, and 3 dB down gives 96, cut to 90. 72 dB and
    // quieter give 0, and levels above full scale come to 100.
    int32_t percent = 100 - std::min(level, kDisplayRangeDb) * 100 / kDisplayRangeDb;
    if (percent > 97) {
        percent = 100;
    }
    return percent / 10 * 10;
}

int32_t TargetPercent(int32_t belowFullScale) {
    if (belowFullScale <= 0) {
        return 100;
    }
    return 100 - std::min(belowFullScale, kDisplayRangeDb) * 100 / kDisplayRangeDb;
}

struct Bar {
    int Left;  // first column
    int Right; // one past the last column
    int32_t Percent;
    int32_t Peak;
    QRgb Color;
};

void DrawBar(PixelCanvas& canvas, const Bar& bar, int32_t yellowFrom, int32_t redFrom) {
    const int height = canvas.Height();
    const int bottom = height - 1;
    const auto y = [bottom](int32_t percent) { return bottom - percent * bottom / 100; };
    // FillRect stops before `bottom`; the yellow and red fills follow, red last so that it covers
    // the top of the yellow.
    canvas.FillRect(bar.Left, y(bar.Percent), bar.Right, bottom, bar.Color);
    if (bar.Percent > yellowFrom) {
        canvas.FillRect(bar.Left, y(bar.Percent), bar.Right, y(yellowFrom), GraphColor::BandYellow);
    }
    if (bar.Percent > redFrom) {
        canvas.FillRect(bar.Left, y(bar.Percent), bar.Right, y(redFrom), GraphColor::Red);
    }
    // Lines are counted from the top of the box: a 50 % bar gets lines at 90, 80, 70, 60 and 50 %
    // of the height.
    for (int32_t level = 90; level >= 100 - bar.Percent && level > 0; level -= 10) {
        const int segmentY = level * height / 100;
        canvas.MoveTo(bar.Left, segmentY);
        canvas.LineTo(bar.Right, segmentY, GraphColor::DarkGrey);
    }
    // The mark is drawn only while the peak is in a higher ten than the bar, and it is one row
    // high.
    if (bar.Peak / 10 > bar.Percent / 10) {
        const QRgb color = bar.Peak > redFrom      ? GraphColor::Red
                           : bar.Peak > yellowFrom ? GraphColor::BandYellow
                                                   : bar.Color;
        canvas.FillRect(bar.Left, bottom - bar.Peak * bottom / 100, bar.Right,
                        height - bar.Peak * bottom / 100, color);
    }
}
} // namespace

void DrawSpectrumBand(QImage& bitmap, int band, const SpectrumView& view, PeakHoldTable& peakHold) {
    PixelCanvas canvas(bitmap);
    const auto b = static_cast<size_t>(band);
    std::array<int32_t, 2> percent{};
    for (size_t c = 0; c < 2; ++c) {
        percent[c] = BarPercent((*view.BandLevel)[c][b]);
        // The peak drops 4 points per call but never below the new bar or 0: a peak of 80 over a
        // bar of 50 shows 76, then 72, and so on.
        peakHold[c][b] = std::max({peakHold[c][b] - kPeakFallPercent, percent[c], 0});
    }

    // With TargetDb -18 and a weight of 0, the target is 18 dB down, or 75 %, so yellow starts
    // above 70 % and red above 90 %.
    const int32_t target = TargetPercent(-((*view.Loudness)[b] + view.TargetDb));
    const int32_t yellowFrom = target / 10 * 10;
    const int32_t redFrom = yellowFrom + 20;

    const int width = canvas.Width();
    const int bottom = canvas.Height() - 1;
    const int columnWidth = width / 20;
    // Example: a width of 400 gives columns of 20 and bars of 10; band 0 draws its left bar in
    // columns 3 to 10 and its right bar in columns 11 to 18.
    const int barWidth = (width + 39) / 40;
    const int x0 = band * columnWidth;
    const int targetY = bottom - target * bottom / 100;
    canvas.MoveTo(x0 + 1, targetY);
    canvas.LineTo(x0 + 2 * barWidth, targetY, GraphColor::LightCyan);

    DrawBar(canvas, {x0 + 3, x0 + 1 + barWidth, percent[0], peakHold[0][b], GraphColor::DarkCyan},
            yellowFrom, redFrom);
    DrawBar(
        canvas,
        {x0 + 1 + barWidth, x0 + 2 * barWidth - 1, percent[1], peakHold[1][b], GraphColor::Aqua},
        yellowFrom, redFrom);
}

void DrawSpectrumBands(QImage& bitmap, const SpectrumView& view, PeakHoldTable& peakHold) {
    for (int band = kBandCount - 1; band >= 0; --band) {
        DrawSpectrumBand(bitmap, band, view, peakHold);
    }
}

} // namespace levora

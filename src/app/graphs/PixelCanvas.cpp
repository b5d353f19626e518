/*
 * Draws straight into a 32-bit QImage's pixel memory. The canvas keeps the image's pixel pointer,
 * its row stride in pixels and its size, so it must not outlive the image or a reallocation of it.
 * Every drawing call clips to the image, rectangle ends are exclusive, and LineTo draws from a pen
 * position set by MoveTo or by the previous LineTo.
 */
#include "app/graphs/PixelCanvas.h"

#include <algorithm>
#include <cstdlib>

namespace levora {

PixelCanvas::PixelCanvas(QImage& image)
    : Pixels(reinterpret_cast<QRgb*>(image.bits())),
      Stride(image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))), Width_(image.width()),
      Height_(image.height()) {
    Q_ASSERT(image.depth() == 32);
}

void PixelCanvas::Plot(int x, int y, QRgb color) {
    if (x >= 0 && x < Width_ && y >= 0 && y < Height_) {
        Pixels[y * Stride + x] = color;
    }
}

void PixelCanvas::FillRect(int x1, int y1, int x2, int y2, QRgb color) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, Width_);
    y2 = std::min(y2, Height_);
    for (int y = y1; y < y2; ++y) {
        QRgb* row = Pixels + y * Stride;
        // After clipping, an empty or inverted range fills nothing, because max(x1, x2) keeps the
        // end from falling before the start.
        std::fill(row + x1, row + std::max(x1, x2), color);
    }
}

void PixelCanvas::Rectangle(int x1, int y1, int x2, int y2, QRgb pen, QRgb brush) {
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    // The pen covers the whole area, and the brush then refills all but the outer one-pixel ring:
    // (0,0)-(5,3) leaves a 3-by-1 interior.
    FillRect(x1, y1, x2, y2, pen);
    FillRect(x1 + 1, y1 + 1, x2 - 1, y2 - 1, brush);
}

void PixelCanvas::MoveTo(int x, int y) {
    PenPosition = {x, y};
}

void PixelCanvas::LineTo(int x, int y, QRgb pen) {
    int px = PenPosition.x();
    int py = PenPosition.y();
    const int dx = std::abs(x - px);
    const int dy = -std::abs(y - py);
    const int stepX = px < x ? 1 : -1;
    const int stepY = py < y ? 1 : -1;
    int error = dx + dy;
    // The start is plotted and the end is not, so joined lines draw each joint once: MoveTo(0,0)
    // followed by LineTo(3,1) plots (0,0), (1,0) and (2,1).
    while (px != x || py != y) {
        Plot(px, py, pen);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            px += stepX;
        }
        if (twice <= dx) {
            error += dx;
            py += stepY;
        }
    }
    PenPosition = {x, y};
}

void PixelCanvas::FillTriangle(const std::array<QPoint, 3>& corners, QRgb color) {
    const auto cross = [](QPoint from, QPoint to, QPoint p) {
        return (to.x() - from.x()) * (p.y() - from.y()) - (to.y() - from.y()) * (p.x() - from.x());
    };
    QPoint a = corners[0];
    QPoint b = corners[1];
    QPoint c = corners[2];
    if (cross(a, b, c) < 0) {
        std::swap(b, c); // walk the corners counter-clockwise
    }
    const int left = std::max(std::min({a.x(), b.x(), c.x()}), 0);
    const int right = std::min(std::max({a.x(), b.x(), c.x()}), Width_ - 1);
    const int top = std::max(std::min({a.y(), b.y(), c.y()}), 0);
    const int bottom = std::min(std::max({a.y(), b.y(), c.y()}), Height_ - 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const QPoint p(x, y);
            // Points on an edge count as inside, so two triangles that share an edge both paint
            // it.
            if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) {
                Pixels[y * Stride + x] = color;
            }
        }
    }
}

} // namespace levora

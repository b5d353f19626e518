#pragma once

#include <QImage>
#include <QPoint>
#include <array>

namespace levora {

// Draws straight into the pixels of a 32-bit QImage with the rules the graphs
// were laid out in: a rectangle (x1, y1, x2, y2) covers x1..x2-1 and y1..y2-1,
// and a line leaves out its end point. No antialiasing, no allocation; all
// drawing is clipped to the image.
class PixelCanvas {
public:
    explicit PixelCanvas(QImage& image);

    int Width() const { return Width_; }
    int Height() const { return Height_; }

    // Fills the rectangle; nothing when it is empty.
    void FillRect(int x1, int y1, int x2, int y2, QRgb color);
    // A one-pixel frame in `pen` around an interior in `brush`.
    void Rectangle(int x1, int y1, int x2, int y2, QRgb pen, QRgb brush);
    void MoveTo(int x, int y);
    // From the pen position to (x, y), without (x, y) itself, which becomes the pen position.
    void LineTo(int x, int y, QRgb pen);
    // Joins pointAt(0) .. pointAt(count - 1) with lines; the last point itself is left out.
    template <typename PointAt> void Polyline(int count, PointAt pointAt, QRgb pen) {
        for (int i = 0; i < count; ++i) {
            const QPoint point = pointAt(i);
            if (i == 0) {
                MoveTo(point.x(), point.y());
            } else {
                LineTo(point.x(), point.y(), pen);
            }
        }
    }
    // The triangle with its outline, corners included.
    void FillTriangle(const std::array<QPoint, 3>& corners, QRgb color);

private:
    void Plot(int x, int y, QRgb color);

    QRgb* Pixels;
    qsizetype Stride; // pixels per row
    int Width_;
    int Height_;
    QPoint PenPosition;
};

} // namespace levora

/*
 * Draws each tray image as a navy square with a teal outline and a cyan bar rising from the
 * bottom.
 */
#include "app/tray/TrayIconImages.h"

#include <QPainter>

namespace levora {

namespace {
const QColor kNavy(0, 0, 128);
const QColor kTeal(0, 128, 128);
const QColor kCyan(0, 227, 227);
constexpr int kSize = 16;
constexpr int kLastIndex = 11;
} // namespace

QImage TrayIconImage(int index) {
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(kNavy);
    QPainter painter(&image);
    painter.setPen(kTeal);
    painter.drawRect(0, 0, kSize - 1, kSize - 1);
    // 14 inner rows; image 11 (full volume) fills them all.
    const int barHeight = index * (kSize - 2) / kLastIndex;
    // Integer division rounds down: index 6 gives 6 * 14 / 11 = 7 rows, filled from y 8 to 14, x 3
    // to 12.
    painter.fillRect(3, kSize - 1 - barHeight, kSize - 6, barHeight, kCyan);
    return image;
}

} // namespace levora

/*
 * Draws the About box's two pictures in code, each on its own transparent square pixmap with
 * antialiasing on.
 */
#include "app/dialogs/AboutBoxPictures.h"

#include <QPainter>

namespace levora {

namespace {
// Shapes are filled with the brush only, since the pen is off. Each painter callback sets its own
// brush.
template <typename Paint>
QPixmap Painted(int size, Paint paint) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    paint(p);
    return picture;
}
} // namespace

QPixmap FaderIcon() {
    return Painted(32, [](QPainter& p) {
        p.setBrush(QColor(40, 44, 52));
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
        p.setBrush(QColor(0, 227, 227)); // the fader's slot
        // The slot is centred: 14.5 + 3/2 = 16, half of 32.
        p.drawRect(QRectF(14.5, 5, 3, 22));
        p.setBrush(QColor(235, 235, 235));
        // The thumb spans x 8 to 24, centred across the slot.
        p.drawRoundedRect(QRectF(8, 12, 16, 6), 2, 2);
    });
}

QPixmap MakerLogo() {
    return Painted(29, [](QPainter& p) {
        p.setBrush(QColor(255, 140, 0));
        // The 0.5 offset keeps the 28-pixel circle inside the 29-pixel pixmap.
        p.drawEllipse(QRectF(0.5, 0.5, 28, 28));
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(19);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 29, 29), Qt::AlignCenter, QStringLiteral("B"));
    });
}

} // namespace levora

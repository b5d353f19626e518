/*
 * Draws a filled circle with a black outline, as wide as the shorter side and centred, and reports
 * mouse presses.
 */
#include "app/controls/CircleMark.h"

#include "app/controls/RepaintOnChange.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace levora {

CircleMark::CircleMark(QWidget* parent) : QWidget(parent) {}

void CircleMark::SetBrushColor(const QColor& color) {
    RepaintOnChange(*this, BrushColor_, color);
}

void CircleMark::paintEvent(QPaintEvent*) {
    const int diameter = std::min(width(), height());
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(BrushColor_);
    // The size is diameter − 1 so the outline stays inside the control. For example, a 20×14
    // control gets a 13-pixel circle at (3, 0).
    painter.drawEllipse((width() - diameter) / 2, (height() - diameter) / 2, diameter - 1,
                        diameter - 1);
}

void CircleMark::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event->button());
}

} // namespace levora

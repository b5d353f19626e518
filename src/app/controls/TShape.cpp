/*
 * A widget that draws a black-outlined circle filled with BrushColor_, centred in its rectangle,
 * and reports mouse presses.
 */
#include "controls/TShape.h"

#include "controls/RepaintOnChange.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace levora {

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetBrushColor(const QColor& color) {
    RepaintOnChange(*this, BrushColor_, color);
}

void TShape::paintEvent(QPaintEvent*) {
    // For a 40×30 widget, the diameter is 30 and the circle starts at (5, 0). It is drawn 29 wide
    // because the pen adds one pixel.
    const int diameter = std::min(width(), height());
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(BrushColor_);
    painter.drawEllipse((width() - diameter) / 2, (height() - diameter) / 2, diameter - 1,
                        diameter - 1);
}

void TShape::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event->button());
}

} // namespace levora

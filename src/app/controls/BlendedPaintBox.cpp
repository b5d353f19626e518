/*
 * Paints a box in three layers: its colour at its alpha, the bitmap given to DrawBitmap, then the
 * OnPaint handler. DrawBackground gives graph bitmaps the same background over opaque black.
 * DrawBitmap stores only a pointer, so the bitmap must outlive its showing. In a translucent
 * window, colour-key pixels are cleared in a copy before it is drawn.
 */
#include "app/controls/BlendedPaintBox.h"

#include "app/controls/ColorKey.h"
#include "app/controls/RepaintOnChange.h"

#include <QMouseEvent>
#include <QPainter>

namespace levora {

BlendedPaintBox::BlendedPaintBox(QWidget* parent) : QWidget(parent) {}

void BlendedPaintBox::SetAlphaBlend(bool on) {
    RepaintOnChange(*this, AlphaBlend_, on);
}

void BlendedPaintBox::SetAlphaBlendValue(int alpha) {
    if (alpha >= 0 && alpha <= 255) {
        RepaintOnChange(*this, AlphaBlendValue_, alpha);
    }
}

void BlendedPaintBox::SetOwnerDraw(bool on) {
    RepaintOnChange(*this, OwnerDraw_, on);
}

void BlendedPaintBox::SetColor(const QColor& color) {
    RepaintOnChange(*this, Color_, color);
}

void BlendedPaintBox::SetOnPaint(PaintHandler handler) {
    OnPaint = std::move(handler);
    update();
}

QColor BlendedPaintBox::BlendColor() const {
    QColor color = Color_;
    // Alpha is 255 when blending is off, so the colour paints opaque.
    color.setAlpha(AlphaBlend_ ? AlphaBlendValue_ : 255);
    return color;
}

void BlendedPaintBox::DrawBackground(QImage& bitmap) {
    if (bitmap.size() != size()) {
        bitmap = QImage(size(), QImage::Format_RGB32);
    }
    // The colour is laid over black, so the bitmap is opaque, with each channel near c × alpha ÷
    // 255.
    bitmap.fill(Qt::black);
    QPainter(&bitmap).fillRect(bitmap.rect(), BlendColor());
}

void BlendedPaintBox::DrawBitmap(const QImage& bitmap) {
    Shown = &bitmap;
    update();
}

void BlendedPaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!OwnerDraw_) {
        // A constant colour laid over what is beneath needs no bitmap of its own.
        painter.fillRect(rect(), BlendColor());
    }
    if (Shown != nullptr) {
        if (UsesColorKey(*this)) {
            // The copy is reallocated only when the size changes. ARGB32 lets the punched pixels
            // keep alpha 0.
            if (KeyedFrame.size() != size()) {
                KeyedFrame = QImage(size(), QImage::Format_ARGB32);
            }
            // Only the overlap of the box and the bitmap is copied to the screen.
            const QRect area = rect() & Shown->rect();
            QPainter(&KeyedFrame).drawImage(0, 0, *Shown);
            PunchColorKey(KeyedFrame);
            // Source mode lets the transparent pixels replace the background instead of blending
            // into it. SourceOver is restored for OnPaint.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(area.topLeft(), KeyedFrame, area);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else {
            painter.drawImage(0, 0, *Shown);
        }
    }
    if (OnPaint) {
        OnPaint(painter);
    }
}

void BlendedPaintBox::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event->button());
}

} // namespace levora

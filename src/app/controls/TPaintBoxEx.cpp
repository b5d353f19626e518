/*
 * A panel that fills itself with a colour, optionally with alpha, shows a bitmap the caller passes
 * to DrawBitmap, and then runs an optional OnPaint handler on top. DrawBackground prepares a
 * caller's bitmap as the colour blended over black. DrawBitmap keeps only a pointer to the
 * caller's image, so that image must outlive its display.
 */
#include "controls/TPaintBoxEx.h"

#include "controls/ColorKey.h"
#include "controls/RepaintOnChange.h"

#include <QMouseEvent>
#include <QPainter>

namespace levora {

TPaintBoxEx::TPaintBoxEx(QWidget* parent) : QWidget(parent) {}

void TPaintBoxEx::SetAlphaBlend(bool on) {
    RepaintOnChange(*this, AlphaBlend_, on);
}

void TPaintBoxEx::SetAlphaBlendValue(int alpha) {
    if (alpha >= 0 && alpha <= 255) {
        RepaintOnChange(*this, AlphaBlendValue_, alpha);
    }
}

void TPaintBoxEx::SetOwnerDraw(bool on) {
    RepaintOnChange(*this, OwnerDraw_, on);
}

void TPaintBoxEx::SetColor(const QColor& color) {
    RepaintOnChange(*this, Color_, color);
}

void TPaintBoxEx::SetOnPaint(PaintHandler handler) {
    OnPaint = std::move(handler);
    update();
}

QColor TPaintBoxEx::BlendColor() const {
    QColor color = Color_;
    // For example, an AlphaBlendValue_ of 128 gives the colour at half alpha. With blending off,
    // the colour is opaque.
    color.setAlpha(AlphaBlend_ ? AlphaBlendValue_ : 255);
    return color;
}

void TPaintBoxEx::DrawBackground(QImage& bitmap) {
    if (bitmap.size() != size()) {
        bitmap = QImage(size(), QImage::Format_RGB32);
    }
    // The alpha colour is laid over black. Because RGB32 is opaque, the result is the darkened
    // colour and not a see-through one.
    bitmap.fill(Qt::black);
    QPainter(&bitmap).fillRect(bitmap.rect(), BlendColor());
}

void TPaintBoxEx::DrawBitmap(const QImage& bitmap) {
    // Only the address is kept; the image is read again on every paint.
    Shown = &bitmap;
    update();
}

void TPaintBoxEx::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // With OwnerDraw_ on, the panel does not fill its background.
    if (!OwnerDraw_) {
        // A constant colour laid over what is beneath needs no bitmap of its own.
        painter.fillRect(rect(), BlendColor());
    }
    if (Shown != nullptr) {
        if (UsesColorKey(*this)) {
            // The ARGB32 copy gives the key somewhere to store transparency, and it is reused
            // across paints.
            if (KeyedFrame.size() != size()) {
                KeyedFrame = QImage(size(), QImage::Format_ARGB32);
            }
            // Only the part covered by both the widget and the bitmap is copied to the screen.
            const QRect area = rect() & Shown->rect();
            QPainter(&KeyedFrame).drawImage(0, 0, *Shown);
            PunchColorKey(KeyedFrame);
            // Source mode lets transparent key pixels replace the fill beneath. SourceOver is
            // restored afterwards so that OnPaint draws normally.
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

void TPaintBoxEx::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event->button());
}

} // namespace levora

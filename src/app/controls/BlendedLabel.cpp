/*
 * Paints a label wholly off-screen in three steps. First, the background colour and the border go
 * into a full-colour back buffer. Next, that buffer is darkened over black by the alpha into a
 * frame. Last, the caption and the border are drawn on top where needed, and the frame replaces
 * the widget's pixels on screen. The caption is placed on each axis from the alignment, inside a
 * 2-pixel margin when there is a border, and then shifted by the text offset. Each setter hands
 * its field and the new value to RepaintOnChange.
 */
#include "app/controls/BlendedLabel.h"

#include "app/controls/BlendOverBlack.h"
#include "app/controls/ColorKey.h"
#include "app/controls/RepaintOnChange.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace levora {

namespace {
// A bordered label keeps its caption this far from the border.
constexpr int kBorderMargin = 2;

QFont Unsmoothed(QFont font) {
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Left (or top) edge of a caption of `extent` in `room` pixels.
int PlaceCaption(Qt::Alignment alignment, Qt::Alignment far, Qt::Alignment centre, int extent,
                 int room, int margin) {
    // A caption is centred or pushed to the far side only if it fits inside both margins;
    // otherwise it sits at the margin. With room 60 and margin 2, an extent of 50 fits: the far
    // side gives 8 and the centre gives 5. An extent of 58 does not fit (62 is not below 60), so
    // it gives 2.
    const bool fits = extent + 2 * margin < room;
    if (alignment & far) {
        return fits ? room - extent - margin : margin;
    }
    if (alignment & centre) {
        return fits ? (room - extent) / 2 : margin;
    }
    // With no far or centre flag, the caption sits on the near side at the margin.
    return margin;
}
} // namespace

BlendedLabel::BlendedLabel(QWidget* parent) : QWidget(parent) {}

void BlendedLabel::SetAlphaBlend(bool on) {
    RepaintOnChange(*this, AlphaBlend_, on);
}

void BlendedLabel::SetAlphaBlendValue(int alpha) {
    if (alpha >= 0 && alpha <= 255) {
        RepaintOnChange(*this, AlphaBlendValue_, alpha);
    }
}

void BlendedLabel::SetStrAlphaBlend(bool on) {
    RepaintOnChange(*this, StrAlphaBlend_, on);
}

void BlendedLabel::SetTextOffset(int dx, int dy) {
    RepaintOnChange(*this, dX_, dx);
    RepaintOnChange(*this, dY_, dy);
}

void BlendedLabel::SetBorderStyle(TBorderStyle style) {
    RepaintOnChange(*this, BorderStyle_, style);
}

void BlendedLabel::SetBorderColor(const QColor& color) {
    RepaintOnChange(*this, BorderColor_, color);
}

void BlendedLabel::SetColor(const QColor& color) {
    RepaintOnChange(*this, Color_, color);
}

void BlendedLabel::SetFontColor(const QColor& color) {
    RepaintOnChange(*this, FontColor_, color);
}

void BlendedLabel::SetCaption(const QString& caption) {
    RepaintOnChange(*this, Caption_, caption);
}

void BlendedLabel::SetAlignment(Qt::Alignment alignment) {
    RepaintOnChange(*this, Alignment_, alignment);
}

QPoint BlendedLabel::CaptionPlace(const QFont& font) const {
    const QFontMetrics metrics(font);
    const int margin = BorderStyle_ != TBorderStyle::bsNone ? kBorderMargin : 0;
    // Horizontal placement uses the text's advance width; vertical placement uses the font height.
    const int x = PlaceCaption(Alignment_, Qt::AlignRight, Qt::AlignHCenter,
                               metrics.horizontalAdvance(Caption_), width(), margin);
    const int y = PlaceCaption(Alignment_, Qt::AlignBottom, Qt::AlignVCenter, metrics.height(),
                               height(), margin);
    // The offset is added after placement, so it can move the caption past the margin or out of
    // the label.
    return {x + dX_, y + dY_};
}

void BlendedLabel::DrawBorder(QPainter& painter) const {
    if (BorderStyle_ == TBorderStyle::bsNone) {
        return;
    }
    painter.setPen(BorderColor_);
    painter.setBrush(Qt::NoBrush);
    // Width − 1 and height − 1 keep the one-pixel outline inside the widget.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void BlendedLabel::paintEvent(QPaintEvent*) {
    // Both buffers are reallocated only when the size changes, so repaints at the same size reuse
    // them.
    if (BackBuffer.size() != size()) {
        BackBuffer = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        Frame = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    }
    const QFont font = Unsmoothed(this->font());
    const QPoint at = CaptionPlace(font);
    const int ascent = QFontMetrics(font).ascent();
    const auto writeCaption = [&](QPainter& painter) {
        painter.setFont(font);
        painter.setPen(FontColor_);
        // drawText takes a baseline, so the ascent is added to the caption's top edge.
        painter.drawText(at.x(), at.y() + ascent, Caption_);
    };

    // The label is composed off-screen and reaches the screen in one piece.
    BackBuffer.fill(Color_);
    {
        QPainter back(&BackBuffer);
        DrawBorder(back);
        // When blending is off, or the caption should blend too, the caption goes into the back
        // buffer and is darkened along with the background. Otherwise it is written after the
        // blend, at full strength.
        if (!AlphaBlend_ || StrAlphaBlend_) {
            writeCaption(back);
        }
    }
    // With blending off, alpha 255 leaves each channel unchanged ((c × 255 + 127) / 255 = c), so
    // the frame equals the back buffer.
    BlendOverBlack(BackBuffer, AlphaBlend_ ? AlphaBlendValue_ : 255, Frame);
    {
        QPainter out(&Frame);
        if (AlphaBlend_ && !StrAlphaBlend_) {
            writeCaption(out);
        }
        // The border always shows at full strength.
        DrawBorder(out);
    }
    // Key-coloured pixels become transparent only when the window is translucent.
    if (UsesColorKey(*this)) {
        PunchColorKey(Frame);
    }
    QPainter screen(this);
    // Source mode replaces the widget's pixels, so transparent pixels from the colour key stay
    // transparent.
    screen.setCompositionMode(QPainter::CompositionMode_Source);
    screen.drawImage(0, 0, Frame);
}

void BlendedLabel::mousePressEvent(QMouseEvent* event) {
    // Any button emits MouseDown, but only a left press arms a click.
    Pressed = event->button() == Qt::LeftButton;
    emit MouseDown(event->button());
}

void BlendedLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs a left press followed by a left release inside the label. Every release
    // disarms the click.
    const bool click = Pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    Pressed = false;
    if (click) {
        emit Click();
    }
}

void BlendedLabel::enterEvent(QEnterEvent*) {
    emit MouseEnter();
}

void BlendedLabel::leaveEvent(QEvent*) {
    emit MouseLeave();
}

} // namespace levora

/*
 * A label that paints its caption, and an optional one-pixel border, over a filled background.
 * Each setter goes through RepaintOnChange, so a widget repaint is requested only when a value
 * really changes. paintEvent composes the label off-screen in BackBuffer and hands it to
 * BlendOverBlack with the blend strength, which yields Frame. It then writes the caption before or
 * after that blend, redraws the border, applies the colour key and copies Frame to the screen. A
 * press of the left button followed by a release inside the label emits Click.
 */
#include "controls/TAALabel.h"

#include "controls/BlendOverBlack.h"
#include "controls/ColorKey.h"
#include "controls/RepaintOnChange.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace levora {

namespace {
// A bordered label keeps its caption this far from the border.
constexpr int kBorderMargin = 2;

// Turns off antialiasing, so glyph edges are drawn only in the pen colour, with no blended edge
// pixels.
QFont Unsmoothed(QFont font) {
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Left (or top) edge of a caption of `extent` in `room` pixels.
int PlaceCaption(Qt::Alignment alignment, Qt::Alignment far, Qt::Alignment centre, int extent,
                 int room, int margin) {
    // The fit test is strict. With extent 50 and margin 2, a room of 60 fits: the far edge gives
    // 60-50-2 = 8 and the centre gives 5. A room of 54 does not fit, so the caption falls back to
    // the margin, 2.
    const bool fits = extent + 2 * margin < room;
    if (alignment & far) {
        return fits ? room - extent - margin : margin;
    }
    if (alignment & centre) {
        return fits ? (room - extent) / 2 : margin;
    }
    // Without the far or centre flag, the caption sits at the leading edge, one margin in.
    return margin;
}
} // namespace

TAALabel::TAALabel(QWidget* parent) : QWidget(parent) {}

void TAALabel::SetAlphaBlend(bool on) {
    RepaintOnChange(*this, AlphaBlend_, on);
}

void TAALabel::SetAlphaBlendValue(int alpha) {
    // Out-of-range values are ignored, and the previous strength stays.
    if (alpha >= 0 && alpha <= 255) {
        RepaintOnChange(*this, AlphaBlendValue_, alpha);
    }
}

void TAALabel::SetStrAlphaBlend(bool on) {
    RepaintOnChange(*this, StrAlphaBlend_, on);
}

void TAALabel::SetTextOffset(int dx, int dy) {
    // Each changed offset calls update(), but Qt merges pending updates into a single paint.
    RepaintOnChange(*this, dX_, dx);
    RepaintOnChange(*this, dY_, dy);
}

void TAALabel::SetBorderStyle(TBorderStyle style) {
    RepaintOnChange(*this, BorderStyle_, style);
}

void TAALabel::SetBorderColor(const QColor& color) {
    RepaintOnChange(*this, BorderColor_, color);
}

void TAALabel::SetColor(const QColor& color) {
    RepaintOnChange(*this, Color_, color);
}

void TAALabel::SetFontColor(const QColor& color) {
    RepaintOnChange(*this, FontColor_, color);
}

void TAALabel::SetCaption(const QString& caption) {
    RepaintOnChange(*this, Caption_, caption);
}

void TAALabel::SetAlignment(Qt::Alignment alignment) {
    RepaintOnChange(*this, Alignment_, alignment);
}

QPoint TAALabel::CaptionPlace(const QFont& font) const {
    const QFontMetrics metrics(font);
    // The margin applies only while a border is drawn.
    const int margin = BorderStyle_ != TBorderStyle::bsNone ? kBorderMargin : 0;
    const int x = PlaceCaption(Alignment_, Qt::AlignRight, Qt::AlignHCenter,
                               metrics.horizontalAdvance(Caption_), width(), margin);
    const int y = PlaceCaption(Alignment_, Qt::AlignBottom, Qt::AlignVCenter, metrics.height(),
                               height(), margin);
    // The offsets are added after alignment, so they can move the caption past the margin or out
    // of the widget.
    return {x + dX_, y + dY_};
}

void TAALabel::DrawBorder(QPainter& painter) const {
    if (BorderStyle_ == TBorderStyle::bsNone) {
        return;
    }
    painter.setPen(BorderColor_);
    painter.setBrush(Qt::NoBrush);
    // The size is one pixel less because drawRect with a one-pixel pen covers an extra pixel on
    // the right and bottom edges.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void TAALabel::paintEvent(QPaintEvent*) {
    // Both buffers are reallocated only when the widget's size changes. They are reused from paint
    // to paint and always share one size.
    if (BackBuffer.size() != size()) {
        BackBuffer = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        Frame = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    }
    const QFont font = Unsmoothed(this->font());
    const QPoint at = CaptionPlace(font);
    // drawText takes the baseline, so the ascent is added to the caption's top.
    const int ascent = QFontMetrics(font).ascent();
    const auto writeCaption = [&](QPainter& painter) {
        painter.setFont(font);
        painter.setPen(FontColor_);
        painter.drawText(at.x(), at.y() + ascent, Caption_);
    };

    // The label is composed off-screen and reaches the screen in one piece.
    BackBuffer.fill(Color_);
    {
        QPainter back(&BackBuffer);
        DrawBorder(back);
        // With blending off, or with StrAlphaBlend_ on, the caption goes in before the blend and
        // fades with the background. Otherwise it is written after the blend at full strength.
        if (!AlphaBlend_ || StrAlphaBlend_) {
            writeCaption(back);
        }
    }
    // When blending is off, strength 255 is passed.
    BlendOverBlack(BackBuffer, AlphaBlend_ ? AlphaBlendValue_ : 255, Frame);
    {
        QPainter out(&Frame);
        if (AlphaBlend_ && !StrAlphaBlend_) {
            writeCaption(out);
        }
        // The border always shows at full strength.
        DrawBorder(out);
    }
    // The key is punched last, so a key-coloured pixel anywhere, the caption included, turns
    // transparent.
    if (UsesColorKey(*this)) {
        PunchColorKey(Frame);
    }
    QPainter screen(this);
    // Source mode replaces the widget's pixels, alpha included, instead of blending Frame over
    // them.
    screen.setCompositionMode(QPainter::CompositionMode_Source);
    screen.drawImage(0, 0, Frame);
}

void TAALabel::mousePressEvent(QMouseEvent* event) {
    // Only a left press arms Pressed, and any other press clears it. MouseDown fires for every
    // button.
    Pressed = event->button() == Qt::LeftButton;
    emit MouseDown(event->button());
}

void TAALabel::mouseReleaseEvent(QMouseEvent* event) {
    // Pressing left, dragging out and releasing emits no Click.
    const bool click = Pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    Pressed = false;
    if (click) {
        emit Click();
    }
}

void TAALabel::enterEvent(QEnterEvent*) {
    emit MouseEnter();
}

void TAALabel::leaveEvent(QEvent*) {
    emit MouseLeave();
}

} // namespace levora

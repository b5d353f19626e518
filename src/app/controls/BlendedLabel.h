#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

namespace levora {

// A label that paints itself completely: a background of its colour laid with
// a constant alpha over black (which darkens it), an optional one-pixel border
// in its own colour at full strength, and the caption placed by its alignment
// and shifted by dX, dY. Nothing is antialiased, so every pixel is exact.
class BlendedLabel : public QWidget {
    Q_OBJECT
public:
    enum class TBorderStyle { bsNone, bsSingle };

    explicit BlendedLabel(QWidget* parent);

    void SetAlphaBlend(bool on);
    int AlphaBlendValue() const { return AlphaBlendValue_; }
    void SetAlphaBlendValue(int alpha); // outside 0..255: ignored
    void SetStrAlphaBlend(bool on);
    void SetTextOffset(int dx, int dy);
    void SetBorderStyle(TBorderStyle style);
    void SetBorderColor(const QColor& color);
    QColor Color() const { return Color_; }
    void SetColor(const QColor& color);
    QColor FontColor() const { return FontColor_; }
    void SetFontColor(const QColor& color);
    QString Caption() const { return Caption_; }
    void SetCaption(const QString& caption);
    // Horizontal (left, right, centre) and vertical (top, bottom, centre) placement.
    void SetAlignment(Qt::Alignment alignment);

signals:
    void Click();
    void MouseDown(Qt::MouseButton button);
    void MouseEnter();
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPoint CaptionPlace(const QFont& font) const;
    void DrawBorder(QPainter& painter) const;

    QImage BackBuffer; // the label in full colour
    QImage Frame;      // the label as it reaches the screen
    bool AlphaBlend_ = false;
    int AlphaBlendValue_ = 0;
    bool StrAlphaBlend_ = false;
    int dX_ = 0;
    int dY_ = 0;
    TBorderStyle BorderStyle_ = TBorderStyle::bsNone;
    QColor BorderColor_ = Qt::black;
    QColor Color_ = Qt::white;
    QColor FontColor_ = Qt::black;
    QString Caption_;
    Qt::Alignment Alignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool Pressed = false;
};

} // namespace levora

#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

namespace levora {

// A paint box whose background is its colour laid with a constant alpha over
// what lies beneath it. Graphs are composed off-screen on the same background
// (DrawBackground) and then shown on the box (DrawBitmap); owner-drawn boxes
// paint no background of their own.
class BlendedPaintBox : public QWidget {
    Q_OBJECT
public:
    using PaintHandler = std::function<void(QPainter& painter)>;

    explicit BlendedPaintBox(QWidget* parent);

    void SetAlphaBlend(bool on);
    int AlphaBlendValue() const { return AlphaBlendValue_; }
    void SetAlphaBlendValue(int alpha); // outside 0..255: ignored
    void SetOwnerDraw(bool on);
    void SetColor(const QColor& color);

    // Runs at the end of every paint, after the background and the shown
    // bitmap, like a paint box's own paint event.
    void SetOnPaint(PaintHandler handler);

    // Makes `bitmap` the box's size and paints the box's background into it:
    // black under the colour at the box's alpha.
    void DrawBackground(QImage& bitmap);

    // Shows `bitmap` on the box from now on, at every paint, until another is
    // given. The caller keeps it alive while it is shown and calls this again
    // (or update()) after drawing into it. Its pixels of the colour key are
    // see-through where the window can show them so.
    void DrawBitmap(const QImage& bitmap);

signals:
    void MouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The colour with the alpha it is laid with.
    QColor BlendColor() const;

    bool AlphaBlend_ = false;
    int AlphaBlendValue_ = 255;
    bool OwnerDraw_ = false;
    QColor Color_ = Qt::white;
    QImage KeyedFrame; // the shown bitmap with the colour key punched out
    const QImage* Shown = nullptr;
    PaintHandler OnPaint;
};

} // namespace levora

#pragma once

#include <QColor>
#include <QWidget>

namespace levora {

// A filled circle with a black outline, as large as the shorter side allows
// and centred in the control.
class CircleMark : public QWidget {
    Q_OBJECT
public:
    explicit CircleMark(QWidget* parent);

    QColor BrushColor() const { return BrushColor_; }
    void SetBrushColor(const QColor& color);

signals:
    void MouseDown(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor BrushColor_ = Qt::white;
};

} // namespace levora

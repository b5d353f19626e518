#pragma once

#include <QImage>
#include <QRgb>

class QWidget;

namespace levora {

// Pixels of exactly this colour are see-through where the window system can
// show a window with per-pixel alpha.
inline constexpr QRgb kColorKey = qRgb(10, 0, 0);

// True when the widget's window shows per-pixel alpha, so the key applies.
bool UsesColorKey(const QWidget& widget);

// Makes every pixel of exactly the key colour fully transparent; `image` must
// have an alpha channel.
void PunchColorKey(QImage& image);

} // namespace levora

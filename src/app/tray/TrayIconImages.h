#pragma once

#include <QImage>

namespace levora {

// Levora's tray image `index` (0..11), 16 x 16: a bar whose height rises
// with the index, in the window's colours. Image 0 is an empty frame.
QImage TrayIconImage(int index);

} // namespace levora

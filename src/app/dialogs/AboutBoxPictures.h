#pragma once

#include <QPixmap>

namespace levora {

// Levora's icon, a fader, 32 × 32.
QPixmap FaderIcon();
// The maker's logo, 29 × 29.
QPixmap MakerLogo();

} // namespace levora

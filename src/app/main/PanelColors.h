#pragma once

#include <QColor>

namespace levora {

// The colours of the main window's panel.
inline const QColor kNavy{0, 0, 128};
inline const QColor kBlue{0, 0, 255};
inline const QColor kTeal{0, 128, 128};
inline const QColor kLime{0, 255, 0};
inline const QColor kCyan{0, 227, 227};
inline const QColor kHoverBorder{0, 255, 64};
inline const QColor kAiOnColor{255, 60, 60};
// The target's caption while a program left alone holds the volume.
inline const QColor kHeldColor{255, 176, 0};

// Alpha of the setting buttons that are not shown, and of the captions'
// and graphs' tinted backdrop.
inline constexpr int kOtherSettingAlpha = 128;
inline constexpr int kBackdropAlpha = 30;

} // namespace levora

#pragma once

#include "core/common/WindowsKind.h"

#include <functional>

class QWidget;

namespace levora {

// What the desktop can do behind the translucent window. Windows 6.0 and 6.1
// turn the whole client area into glass while composition is on; 6.2 and
// later blur it with an accent. Elsewhere there is no such effect and the
// window is only translucent, so a platform without these hooks leaves them empty.
struct GlassPlatform {
    std::function<bool()> CompositionEnabled;
    std::function<void(QWidget*)> ExtendFrameIntoClientArea;
    std::function<void(QWidget*)> SetAccent;
};

class GlassEffect {
public:
    GlassEffect(const VersionAtLeast& atLeast, GlassPlatform platform);

    void Attach(QWidget* window) { Window = window; }
    void Apply();

    const int32_t WindowsKind;

private:
    GlassPlatform Platform;
    QWidget* Window = nullptr;
};

// The system's answer on this platform: Linux is no Windows version.
bool LinuxVersionAtLeast(int major, int minor);

} // namespace levora

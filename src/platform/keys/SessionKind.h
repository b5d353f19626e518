#pragma once

#include <functional>

namespace levora {

// Under a Wayland session an X11 client does not see keys pressed in other
// programs, so global shortcuts only work while Levora has the focus.
// `environment` reads a variable (nullptr when unset); tests pass their own.
using EnvironmentReader = std::function<const char*(const char* name)>;
bool KeysOfOtherProgramsHidden(const EnvironmentReader& environment);

} // namespace levora

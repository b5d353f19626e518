#pragma once

#include <cstdint>
#include <functional>

namespace levora {

// Answers whether the running system is at least version major.minor.
using VersionAtLeast = std::function<bool(int major, int minor)>;

// Classifies the system for the window effects: 5 for 6.3 or later, 4 for 6.2,
// 3 for 6.1, 2 for 6.0, 1 for 5.1, otherwise 0 (every non-Windows system).
int32_t GetWindowsKind(const VersionAtLeast& atLeast);

} // namespace levora

/*
 * Maps the running system to a small kind number by asking the version check, newest threshold
 * first, and returning the first match.
 */
#include "core/common/WindowsKind.h"

namespace levora {

int32_t GetWindowsKind(const VersionAtLeast& atLeast) {
    struct Step {
        int major, minor;
        int32_t kind;
    };
    static constexpr Step kSteps[] = {{6, 3, 5}, {6, 2, 4}, {6, 1, 3}, {6, 0, 2}, {5, 1, 1}};
    for (const Step& s : kSteps) {
        if (atLeast(s.major, s.minor)) {
            return s.kind;
        }
    }
    return 0;
}

} // namespace levora

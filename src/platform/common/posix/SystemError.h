#pragma once

#include "core/common/Result.h"

#include <string>

namespace levora {

// The system's words for an errno value ("No space left on device").
std::string SystemErrorText(int error);

// The failure of a system call that just set errno: `step`, then the system's reason.
Unexpected<std::string> FailFromErrno(const std::string& step);

} // namespace levora

#include "platform/common/posix/SystemError.h"

#include <cerrno>
#include <cstring>

namespace levora {

std::string SystemErrorText(int error) {
    // The GNU strerror_r: thread-safe, and returns the text (maybe not in buffer).
    char buffer[256];
    return ::strerror_r(error, buffer, sizeof buffer);
}

Unexpected<std::string> FailFromErrno(const std::string& step) {
    return Fail(step + ": " + SystemErrorText(errno));
}

} // namespace levora

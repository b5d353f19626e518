#pragma once

#include "platform/common/windows/UniqueHandle.h"

#include <string>

namespace levora {

// One Levora per user session: a named mutex that the first process owns for
// its whole run; the system releases it when that process ends.
class NamedMutexInstance {
public:
    explicit NamedMutexInstance(const std::string& name);
    // False when another process owns the mutex, or it could not be made.
    bool Acquired() const { return acquired_; }

private:
    UniqueHandle mutex_;
    bool acquired_ = false;
};

} // namespace levora

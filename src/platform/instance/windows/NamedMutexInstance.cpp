/*
 * Creates or opens a named mutex without owning it, then tries to take it with a zero wait; taking
 * it, even when abandoned, marks this process as the first, and mutex_ keeps the handle for the
 * object's life.
 */
#include "platform/instance/windows/NamedMutexInstance.h"

#include "platform/common/LogCategories.h"
#include "platform/common/windows/WindowsError.h"

namespace levora {

NamedMutexInstance::NamedMutexInstance(const std::string& name)
    : mutex_(CreateMutexW(nullptr, FALSE, Utf8ToWide(name).c_str())) {
    if (!mutex_) {
        qCWarning(levoraApp, "cannot create the instance mutex %s: %s", name.c_str(),
                  WindowsErrorText(GetLastError()).c_str());
        return;
    }
    // A zero timeout tests ownership and returns at once.
    switch (WaitForSingleObject(mutex_.Get(), 0)) {
    case WAIT_OBJECT_0:
        acquired_ = true;
        break;
    case WAIT_ABANDONED:
        // Its owner ended without letting go (a crash): the mutex is ours now.
        qCInfo(levoraApp, "the instance mutex %s was abandoned; taken over", name.c_str());
        acquired_ = true;
        break;
    case WAIT_TIMEOUT:
        qCInfo(levoraApp, "another Levora owns the instance mutex %s", name.c_str());
        break;
    // WAIT_FAILED ends here; GetLastError holds its reason.
    default:
        qCWarning(levoraApp, "cannot wait for the instance mutex %s: %s", name.c_str(),
                  WindowsErrorText(GetLastError()).c_str());
        break;
    }
}

} // namespace levora

/*
 * Holds a per-user exclusive flock on a file in the runtime or config folder for the object's
 * life, logging why it could not be taken: another holder is logged as info, any other failure as
 * a warning.
 */
#include "platform/instance/posix/SingleInstanceLock.h"

#include "platform/common/LogCategories.h"
#include "platform/common/posix/ConfigFolder.h"
#include "platform/common/posix/SystemError.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace levora {

std::string SingleInstanceLock::LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0' && std::filesystem::is_directory(runtime)) {
        return runtime;
    }
    const std::string config = LevoraConfigFolder();
    // Only logged: the folder is returned anyway, and opening the lock file there then fails with
    // its own warning.
    if (const Status made = CreatePrivateFolder(config); !made) {
        qCWarning(levoraApp, "cannot create %s: %s", config.c_str(), made.error().c_str());
    }
    return config;
}

SingleInstanceLock::SingleInstanceLock(const std::string& name) : path_(LockFolder() + "/" + name) {
    // O_NOFOLLOW refuses a symbolic link at the lock path; O_CLOEXEC keeps child processes from
    // inheriting, and so holding, the lock.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        qCWarning(levoraApp, "cannot open the instance lock %s: %s", path_.c_str(),
                  SystemErrorText(errno).c_str());
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before logging can change it.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            qCInfo(levoraApp, "another Levora holds %s", path_.c_str());
        } else {
            qCWarning(levoraApp, "cannot lock %s: %s", path_.c_str(),
                      SystemErrorText(error).c_str());
        }
        ::close(fd);
        return;
    }
    fd_ = fd;
}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

} // namespace levora

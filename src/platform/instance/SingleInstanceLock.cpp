/*
 * Holds a per-user lock as an exclusive flock on a file in the runtime folder, falling back to the
 * config folder; the open descriptor is kept for the object's life, and closing it releases the
 * lock.
 */
#include "platform/instance/SingleInstanceLock.h"

#include "platform/common/ConfigFolder.h"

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
    CreatePrivateFolder(config);
    return config;
}

SingleInstanceLock::SingleInstanceLock(const std::string& name) : path_(LockFolder() + "/" + name) {
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return;
    }
    // LOCK_NB fails at once when another process holds the lock instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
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

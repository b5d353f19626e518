#include "instance/SingleInstanceLock.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace levora {

namespace {
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v != nullptr && *v != '\0') ? std::string(v) : fallback;
}
} // namespace

std::string SingleInstanceLock::LockFolder() {
    const std::string runtime = EnvOr("XDG_RUNTIME_DIR", "");
    if (!runtime.empty() && std::filesystem::is_directory(runtime)) {
        return runtime;
    }
    const std::string config =
        EnvOr("XDG_CONFIG_HOME", EnvOr("HOME", "/tmp") + "/.config") + "/levora";
    std::error_code ec;
    std::filesystem::create_directories(config, ec);
    std::filesystem::permissions(config, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    return config;
}

SingleInstanceLock::SingleInstanceLock(const std::string& name) : path_(LockFolder() + "/" + name) {
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return;
    }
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

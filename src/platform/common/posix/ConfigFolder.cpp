/*
 * Builds the per-user config and cache paths from the XDG variables and creates or checks folders
 * that only their owner may use.
 */
#include "platform/common/posix/ConfigFolder.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace levora {

namespace {
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v != nullptr && *v != '\0') ? std::string(v) : fallback;
}
} // namespace

std::string LevoraConfigFolder() {
    // An unset or empty variable falls back: with HOME=/home/u and no XDG_CONFIG_HOME this is
    // /home/u/.config/levora.
    return EnvOr("XDG_CONFIG_HOME", EnvOr("HOME", "/tmp") + "/.config") + "/levora";
}

std::string LevoraCacheFolder() {
    return EnvOr("XDG_CACHE_HOME", EnvOr("HOME", "/tmp") + "/.cache") + "/levora";
}

Status CreatePrivateFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (!ec) {
        // Only the last folder is set to 0700, even when it already existed; its parents keep
        // their modes.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
    }
    if (ec) {
        return Fail(ec.message());
    }
    return {};
}

bool IsPrivateFolder(const std::string& path) {
    struct stat st {};
    // lstat makes a symbolic link fail the folder test.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

} // namespace levora

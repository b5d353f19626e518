#pragma once

#include <string>

namespace levora {

// A per-user lock that only one Levora process can hold at a time. It lives in
// the user's runtime folder (never a shared, world-writable place) and is
// released by the system when the process ends.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const std::string& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // False when another process holds the lock, or it could not be taken.
    bool Acquired() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

    // $XDG_RUNTIME_DIR, else $XDG_CONFIG_HOME/levora (~/.config/levora), created 0700.
    static std::string LockFolder();

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace levora

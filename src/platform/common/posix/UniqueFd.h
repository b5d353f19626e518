#pragma once

#include "platform/common/posix/SystemError.h"

#include <cerrno>
#include <unistd.h>

namespace levora {

// Owns one file descriptor and closes it when it goes. Close() reports the
// result for callers that must know the data reached the file.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            UniqueFd old(fd_);
            fd_ = other.Release();
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // The kernel's reason when it reports a failure on closing.
    Status Close() {
        if (fd_ < 0 || ::close(Release()) == 0) {
            return {};
        }
        return Fail(SystemErrorText(errno));
    }

private:
    int fd_ = -1;
};

} // namespace levora

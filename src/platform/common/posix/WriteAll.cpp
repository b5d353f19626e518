/*
 * Writes a whole byte range with write or pwrite through one loop that keeps going after short and
 * interrupted writes.
 */
#include "platform/common/posix/WriteAll.h"

#include "platform/common/posix/SystemError.h"

#include <cerrno>
#include <unistd.h>

namespace levora {

namespace {

template <typename WriteSome>
Status WriteLoop(const void* bytes, std::size_t count, WriteSome writeSome) {
    const auto* next = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = writeSome(next + done, count - done, done);
        // An interrupted call wrote nothing and is retried as it was.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write of 0 bytes would repeat forever, so it fails as EIO.
            return Fail(SystemErrorText(n == 0 ? EIO : errno));
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

} // namespace

Status WriteAll(int fd, const void* bytes, std::size_t count) {
    return WriteLoop(bytes, count, [fd](const char* from, std::size_t n, std::size_t) {
        return ::write(fd, from, n);
    });
}

Status WriteAllAt(int fd, const void* bytes, std::size_t count, off_t at) {
    return WriteLoop(bytes, count, [fd, at](const char* from, std::size_t n, std::size_t done) {
        // The offset advances with `done`: after 4 of 10 bytes, the next pwrite writes 6 at at +
        // 4.
        return ::pwrite(fd, from, n, at + static_cast<off_t>(done));
    });
}

} // namespace levora

#pragma once

#include <cstddef>
#include <sys/types.h>

namespace levora {

// Writes all `count` bytes at the file position, or at offset `at`, carrying on
// after interrupted and short writes. False with errno set when the kernel
// refuses (a write that makes no progress counts as EIO).
bool WriteAll(int fd, const void* bytes, std::size_t count);
bool WriteAllAt(int fd, const void* bytes, std::size_t count, off_t at);

} // namespace levora

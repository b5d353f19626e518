#pragma once

#include "core/common/Result.h"

#include <cstddef>
#include <sys/types.h>

namespace levora {

// Writes all `count` bytes at the file position, or at offset `at`, carrying on
// after interrupted and short writes; the failure holds the system's reason (a
// write that makes no progress counts as an I/O error).
Status WriteAll(int fd, const void* bytes, std::size_t count);
Status WriteAllAt(int fd, const void* bytes, std::size_t count, off_t at);

} // namespace levora

#include "AllocationCount.h"

#include <atomic>

// glibc's own allocator, under the name it keeps when malloc is replaced.
extern "C" void* __libc_malloc(std::size_t size);

namespace {
std::atomic<std::size_t> Allocations{0};
} // namespace

extern "C" void* malloc(std::size_t size) noexcept {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

namespace levora {

std::size_t AllocationCount() {
    return Allocations.load(std::memory_order_relaxed);
}

} // namespace levora

#pragma once

#include <cstddef>

namespace levora {

// Calls of malloc in this process so far (operator new included), so that a
// benchmark can show that a step allocates nothing.
std::size_t AllocationCount();

} // namespace levora

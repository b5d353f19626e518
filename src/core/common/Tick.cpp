/*
 * Reads the steady clock in milliseconds and truncates the count to the wrapping 32-bit Tick.
 */
#include "core/common/Tick.h"

#include <chrono>

namespace levora {

Tick SystemTick() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<Tick>(static_cast<std::uint64_t>(ms));
}

} // namespace levora

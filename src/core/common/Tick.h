#pragma once

#include <cstdint>
#include <functional>

namespace levora {

// Millisecond tick that wraps at 2^32, like the system tick the timing rules
// are written against; differences are always taken as unsigned 32-bit.
using Tick = std::uint32_t;
using TickSource = std::function<Tick()>;

Tick SystemTick();

// True when no more than `limitMs` have passed from `then` to `now`, across a wrap too.
constexpr bool WithinMs(Tick now, Tick then, std::uint32_t limitMs) {
    return static_cast<Tick>(now - then) <= limitMs;
}

} // namespace levora

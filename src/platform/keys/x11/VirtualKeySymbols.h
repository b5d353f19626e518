#pragma once

#include <cstdint>
#include <vector>

namespace levora {

// The X key symbols that stand for a Windows virtual-key code: both keys of
// a modifier (left and right), one symbol for every other key; none for a
// code that has no counterpart.
std::vector<unsigned long> KeySymbolsOf(std::uint16_t virtualKey);

} // namespace levora

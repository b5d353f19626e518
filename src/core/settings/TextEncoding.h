#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levora {

// UTF-8 (Levora's text in memory) to UTF-16LE bytes (the registry's text).
// Malformed UTF-8 becomes U+FFFD rather than failing a save.
std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view utf8);

// Strict conversions: nullopt when the input is not well formed.
std::optional<std::string> Utf16LeToUtf8(const std::uint8_t* bytes, std::size_t size);
bool IsValidUtf8(std::string_view text);

} // namespace levora
